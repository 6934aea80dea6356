<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>TF_Relatorio_Default5</name>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Título do Relatório</source>
        <translation>Report title</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>Orvik Extrato Bancário %1</source>
        <translation>Orvik Bank Statements %1</translation>
    </message>
</context>
<context>
    <name>framework::DBEdit</name>
    <message>
        <source>&quot;%1&quot; não é um valor válido para o campo %2.</source>
        <translation>&quot;%1&quot; is not a valid value for the field %2.</translation>
    </message>
</context>
<context>
    <name>framework::LookupDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Locate</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Locates a record</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Locate</translation>
    </message>
</context>
<context>
    <name>framework::LookupSearchPanel</name>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Lo&amp;wer case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Identical</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
</context>
<context>
    <name>framework::TF_Consult_Form5</name>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Locate</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Locates a record</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Show details of the selected item</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Print the query data</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Chart</translation>
    </message>
    <message>
        <source>Exibir o gráfico da consulta</source>
        <translation>Show the query chart</translation>
    </message>
</context>
<context>
    <name>framework::TF_DetailGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Save and insert a record</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Save and close the screen</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Delete the record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Data changed. Save the record?</translation>
    </message>
</context>
<context>
    <name>framework::TF_EntryGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Creates a new record</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Changes the current record</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Deletes the current record</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Locate</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Locates a record</translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filters the data</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Prints the checking report</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Listing </translation>
    </message>
    <message>
        <source>&amp;Limpar filtro</source>
        <translation>C&amp;lear filter</translation>
    </message>
    <message>
        <source>Limpar filtro</source>
        <translation>Clear filter</translation>
    </message>
    <message>
        <source>Mostra todos os registros de novo (Ctrl+Shift+F)</source>
        <translation>Shows every record again (Ctrl+Shift+F)</translation>
    </message>
    <message>
        <source>Filtro: %1</source>
        <translation>Filter: %1</translation>
    </message>
</context>
<context>
    <name>framework::TF_FiltroGlobal2</name>
    <message>
        <source>Data Inválida!</source>
        <translation>Invalid date!</translation>
    </message>
    <message>
        <source>Formato válido : DD/MM/AAAA</source>
        <translation>Valid format : DD/MM/YYYY</translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation>Error in the selection criteria!</translation>
    </message>
    <message>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Selection criteria</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Inserir critério</source>
        <translation>Insert criterion</translation>
    </message>
    <message>
        <source>Excluir critério</source>
        <translation>Delete criterion</translation>
    </message>
    <message>
        <source>E</source>
        <translation>AND</translation>
    </message>
    <message>
        <source>OU</source>
        <translation>OR</translation>
    </message>
    <message>
        <source>CONTENDO</source>
        <translation>CONTAINS</translation>
    </message>
    <message>
        <source>DENTRO</source>
        <translation>IN LIST</translation>
    </message>
    <message>
        <source>DIFERENTE</source>
        <translation>NOT EQUAL</translation>
    </message>
    <message>
        <source>ENTRE</source>
        <translation>BETWEEN</translation>
    </message>
    <message>
        <source>FINALIZADO</source>
        <translation>ENDS WITH</translation>
    </message>
    <message>
        <source>IGUAL</source>
        <translation>EQUAL</translation>
    </message>
    <message>
        <source>INICIADO</source>
        <translation>STARTS WITH</translation>
    </message>
    <message>
        <source>MAIOR</source>
        <translation>GREATER</translation>
    </message>
    <message>
        <source>MAIOR IGUAL</source>
        <translation>GREATER OR EQUAL</translation>
    </message>
    <message>
        <source>MENOR</source>
        <translation>LESS</translation>
    </message>
    <message>
        <source>MENOR IGUAL</source>
        <translation>LESS OR EQUAL</translation>
    </message>
    <message>
        <source>NULO</source>
        <translation>NULL</translation>
    </message>
    <message>
        <source>%1 contém %2</source>
        <translation>%1 contains %2</translation>
    </message>
    <message>
        <source>%1 em (%2)</source>
        <translation>%1 in (%2)</translation>
    </message>
    <message>
        <source>%1 diferente de %2</source>
        <translation>%1 not equal to %2</translation>
    </message>
    <message>
        <source>%1 entre %2 e %3</source>
        <translation>%1 between %2 and %3</translation>
    </message>
    <message>
        <source>%1 termina com %2</source>
        <translation>%1 ends with %2</translation>
    </message>
    <message>
        <source>%1 igual a %2</source>
        <translation>%1 equal to %2</translation>
    </message>
    <message>
        <source>%1 começa com %2</source>
        <translation>%1 starts with %2</translation>
    </message>
    <message>
        <source>%1 maior que %2</source>
        <translation>%1 greater than %2</translation>
    </message>
    <message>
        <source>%1 maior ou igual a %2</source>
        <translation>%1 greater than or equal to %2</translation>
    </message>
    <message>
        <source>%1 menor que %2</source>
        <translation>%1 less than %2</translation>
    </message>
    <message>
        <source>%1 menor ou igual a %2</source>
        <translation>%1 less than or equal to %2</translation>
    </message>
    <message>
        <source>%1 vazio</source>
        <translation>%1 empty</translation>
    </message>
    <message>
        <source>Campo %1: &quot;%2&quot;</source>
        <translation>Field %1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Número Inválido!</source>
        <translation>Invalid number!</translation>
    </message>
    <message>
        <source>Formato válido : 1.000,00</source>
        <translation>Valid format : 1.000,00</translation>
    </message>
    <message>
        <source>%1 não se aplica ao campo numérico %2.</source>
        <translation>%1 does not apply to the number field %2.</translation>
    </message>
    <message>
        <source>ou</source>
        <translation>or</translation>
    </message>
    <message>
        <source>e</source>
        <translation>and</translation>
    </message>
</context>
<context>
    <name>framework::TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a title&gt;</translation>
    </message>
</context>
<context>
    <name>framework::TF_PesquisaGlobal</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search mode:</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Searches the whole contents of the field</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Searches the beginning of the field</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ending with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Searches the end of the field</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Locate</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>Error in the filter!</translation>
    </message>
</context>
<context>
    <name>framework::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert selection</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose one of the situations, &quot;Active&quot; or &quot;Inactive&quot;!</translation>
    </message>
</context>
<context>
    <name>framework::TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Page width</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Whole page</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Normal size</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>framework::TF_Print_Form5</name>
    <message>
        <source>Relatorio</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>Show the report on screen</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>Exp&amp;ort</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Send by e-mail</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Relatório</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Planilha%1</source>
        <translation>Sheet%1</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>Error generating the file! Please check that Office or OpenOffice is installed.</translation>
    </message>
    <message>
        <source>Exportação concluída! </source>
        <translation>Export finished! </translation>
    </message>
    <message>
        <source>Deseja visualizar a planilha?</source>
        <translation>Do you want to view the spreadsheet?</translation>
    </message>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Process finished ::.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.</source>
        <translation>Microsoft Excel or OpenOffice could not be started.</translation>
    </message>
    <message>
        <source>Verifique se algum destes softwares estão instalado!</source>
        <translation>Check that one of these programs is installed!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
    <message>
        <source>O Arquivo informado já existe. </source>
        <translation>The file given already exists. </translation>
    </message>
    <message>
        <source>Deseja sobrescrever o arquivo existente?</source>
        <translation>Do you want to overwrite the existing file?</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Report exported successfully</translation>
    </message>
</context>
<context>
    <name>framework::TF_RelatorioExportar</name>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Não foi informado o caminho para salvar o arquivo. Por favor, verifique!</source>
        <translation>No path was given to save the file. Please check!</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Caminho</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Escolher o arquivo</source>
        <translation>Choose the file</translation>
    </message>
    <message>
        <source>Formato</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>Planilha do Excel (*.xlsx);;Todos os arquivos (*)</source>
        <translation>Excel spreadsheet (*.xlsx);;All files (*)</translation>
    </message>
</context>
<context>
    <name>framework::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>framework::TFilter5</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>host::ModuleContext</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server date/time is very different from the local computer.</translation>
    </message>
    <message>
        <source>Lançamento de Extrato Bancário</source>
        <translation>Bank statement entry</translation>
    </message>
</context>
<context>
    <name>host::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>host::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting inconsistencies</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Total:,0</source>
        <translation>Total:,0</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
</context>
<context>
    <name>import::messages</name>
    <message>
        <source>Estrutura do arquivo inválida!</source>
        <translation>Invalid file structure!</translation>
    </message>
    <message>
        <source>Arquivo incompleto: falta o trailer do lote %1 (registro 5), que começa na linha %2.</source>
        <translation>Incomplete file: the trailer of batch %1 (record 5), which starts at line %2, is missing.</translation>
    </message>
    <message>
        <source>Arquivo incompleto: falta o trailer do arquivo (registro 9).</source>
        <translation>Incomplete file: the file trailer (record 9) is missing.</translation>
    </message>
    <message>
        <source>Estrutura do Arquivo inválida! </source>
        <translation>Invalid File structure! </translation>
    </message>
    <message>
        <source>Não existe dados para o período selecionado.! </source>
        <translation>There is no data for the selected period. </translation>
    </message>
    <message>
        <source>A Espécie de Movimento %1 não foi Cadastrada. Por favor, verique!</source>
        <translation>Transaction type %1 is not registered. Please check!</translation>
    </message>
    <message>
        <source>Processo Cancelado!
 ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) %1 conciliado(s). É Necessário Desfazer a Conciliação Manualmente. Por favor verifique!</source>
        <translation>Process Cancelled!
 WARNING: this file has entries of the reconciled day(s) %1. The reconciliation must be undone by hand. Please check!</translation>
    </message>
    <message>
        <source>Linha %1, campo %2: &quot;%3&quot; não é um número válido.</source>
        <translation>Line %1, field %2: &quot;%3&quot; is not a valid number.</translation>
    </message>
    <message>
        <source>Linha %1, campo %2: &quot;%3&quot; não é uma data válida.</source>
        <translation>Line %1, field %2: &quot;%3&quot; is not a valid date.</translation>
    </message>
    <message>
        <source>1 linha</source>
        <translation>1 line</translation>
    </message>
    <message>
        <source>%1 linhas</source>
        <translation>%1 lines</translation>
    </message>
    <message>
        <source>A transação %1, que começa na linha %2, continua além do fim do arquivo (%3).</source>
        <translation>Transaction %1, which starts at line %2, runs past the end of the file (%3).</translation>
    </message>
    <message>
        <source>A transação que começa na linha %1 continua além do fim do arquivo (%2).</source>
        <translation>The transaction that starts at line %1 runs past the end of the file (%2).</translation>
    </message>
    <message>
        <source>Estrutura do Arquivo inválida! A transação %1, que começa na linha %2, não tem %3.</source>
        <translation>Invalid File structure! Transaction %1, which starts at line %2, has no %3.</translation>
    </message>
    <message>
        <source>Estrutura do Arquivo inválida! A transação que começa na linha %1 não tem %2.</source>
        <translation>Invalid File structure! The transaction that starts at line %1 has no %2.</translation>
    </message>
    <message>
        <source>O código do banco &quot;%1&quot; não é um número válido.</source>
        <translation>The bank code &quot;%1&quot; is not a valid number.</translation>
    </message>
    <message>
        <source>Campo %1: &quot;%2&quot; excede o tamanho do campo (%3).</source>
        <translation>Field %1: &quot;%2&quot; exceeds the field&apos;s size (%3).</translation>
    </message>
    <message>
        <source>Linha %1, campo %2: &quot;%3&quot; excede o tamanho do campo (%4).</source>
        <translation>Line %1, field %2: &quot;%3&quot; exceeds the field&apos;s size (%4).</translation>
    </message>
    <message>
        <source>É necessário informar um arquivo para ser importado !</source>
        <translation>A file to import must be given!</translation>
    </message>
    <message>
        <source>Arquivo Inexistente !</source>
        <translation>File not found!</translation>
    </message>
    <message>
        <source>O caminho informado não é um arquivo comum e não pode ser importado (é uma pasta, um dispositivo ou um pipe): %1</source>
        <translation>The path given is not a regular file and cannot be imported (it is a folder, a device or a pipe): %1</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;.</source>
        <translation>The file &quot;%1&quot; could not be read.</translation>
    </message>
    <message>
        <source>ATENÇÃO! A Data Inicial deve ser menor ou igual a Data Final. Por favor verifique.</source>
        <translation>WARNING! The Start Date must be on or before the End Date. Please check.</translation>
    </message>
    <message>
        <source>Já existe um Extrato Importado para a data %1 nesta mesma Conta Corrente! É necessário excluí-lo
para conseguir importa-lo novamete! Por favor, verifique!</source>
        <translation>An Imported Statement already exists for %1 in this same Bank Account! It must be deleted
before it can be imported again. Please check!</translation>
    </message>
    <message>
        <source>Processo Cancelado!
%1</source>
        <translation>Process Cancelled!
%1</translation>
    </message>
    <message>
        <source>Arquivo Importado com Sucesso! </source>
        <translation>File Imported Successfully! </translation>
    </message>
    <message>
        <source>Arquivo Importado com Sucesso!
 ATENÇÃO: este arquivo continha lançamentos do dia %1 e por isso a conciliação deste dia foi aberta, por favor, verifique o mesmo e o concilie novamente!</source>
        <translation>File Imported Successfully!
 WARNING: this file had entries of day %1, so that day&apos;s reconciliation was reopened. Please check it and reconcile it again!</translation>
    </message>
    <message>
        <source>O banco de dados está ocupado com o trabalho de outro usuário e não respondeu a tempo. Nada foi gravado: tente novamente em alguns instantes.</source>
        <translation>The database is busy with another user&apos;s work and did not answer in time. Nothing was saved: try again in a moment.</translation>
    </message>
    <message>
        <source>O lançamento não foi encontrado no extrato importado. Por favor, verifique!</source>
        <translation>The entry was not found in the imported statement. Please check!</translation>
    </message>
    <message>
        <source>Você não tem permissão para incluir a correspondência do histórico &quot;%1&quot;. Nada foi gravado.</source>
        <translation>You are not allowed to add the correspondence of history &quot;%1&quot;. Nothing was saved.</translation>
    </message>
    <message>
        <source>O histórico &quot;%1&quot; não tem correspondência configurada para o Banco %2. Nada foi gravado.</source>
        <translation>History &quot;%1&quot; has no correspondence set up for Bank %2. Nothing was saved.</translation>
    </message>
    <message>
        <source>O lançamento não tem histórico do banco para ser lembrado. Nada foi gravado.</source>
        <translation>The entry has no bank history to remember. Nothing was saved.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não está na forma &quot;HISTÓRICO=&gt;HISTÓRICO CORRESPONDENTE&quot;.</source>
        <translation>&quot;%1&quot; is not of the form &quot;HISTORY=&gt;CORRESPONDING HISTORY&quot;.</translation>
    </message>
    <message>
        <source>Arquivo Inválido! Código do Banco não Confere!</source>
        <translation>Invalid File! The Bank Code does not Match!</translation>
    </message>
    <message>
        <source>Verificar se o banco informado no arquivo é o %1. </source>
        <translation>Check that the bank given in the file is %1. </translation>
    </message>
    <message>
        <source>%1 e Banco %2. </source>
        <translation>%1 and Bank %2. </translation>
    </message>
    <message>
        <source>%1  e Banco %2.  </source>
        <translation>%1  and Bank %2.  </translation>
    </message>
    <message>
        <source>A Conta Corrente informada na tela é diferente da que está no arquivo (%1)!</source>
        <translation>The Bank Account given on screen differs from the one in the file (%1)!</translation>
    </message>
    <message>
        <source>Voltar na tela principal e informar a Conta Corrente correta. </source>
        <translation>Go back to the main screen and give the right Bank Account. </translation>
    </message>
    <message>
        <source>Agência não configurada no Sistema!</source>
        <translation>Branch not set up in the System!</translation>
    </message>
    <message>
        <source>Cadastrar a Agência %1 no Cadastro de Agência. </source>
        <translation>Register Branch %1 in the Branch register. </translation>
    </message>
    <message>
        <source>Conta Corrente não configurada no Sistema!</source>
        <translation>Bank Account not set up in the System!</translation>
    </message>
    <message>
        <source>Cadastrar a Conta Corrente %1 no Cadastro de Conta Corrente. </source>
        <translation>Register Bank Account %1 in the Bank Account register. </translation>
    </message>
    <message>
        <source>Histórico Bancário não configurado no Sistema!</source>
        <translation>Bank History not set up in the System!</translation>
    </message>
    <message>
        <source>Cadastrar o Histórico Bancário Correspondente de %1 no Cadastro de Bancos na Guia Extrato Bancário, para o histórico %2</source>
        <translation>Register the Corresponding Bank History of %1 in the Bank register, Bank Statement tab, for history %2</translation>
    </message>
    <message>
        <source>Espécie de Movimento Inválida!</source>
        <translation>Invalid Transaction Type!</translation>
    </message>
    <message>
        <source>A Espécie de Movimento encontrada para o histórico %1 é %2. Esta não confere com a espécie %3 configurada no Sistema para o Histórico Correspondente %4. É necessário reconfigurar! </source>
        <translation>The Transaction Type found for history %1 is %2. It does not match type %3 set up in the System for Corresponding History %4. It must be set up again! </translation>
    </message>
    <message>
        <source>Histórico Bancário de %1 não configurado no Sistema!</source>
        <translation>%1 Bank History not set up in the System!</translation>
    </message>
    <message>
        <source>Cadastrar o Histórico de %1 no Cadastro de Bancos na Guia Extrato Bancário para o campo %2, para o histórico %3</source>
        <translation>Register the %1 History in the Bank register, Bank Statement tab, for field %2, for history %3</translation>
    </message>
    <message>
        <source>Já Existe Extrato Bancário para essa Data e Conta!</source>
        <translation>A Bank Statement already exists for this Date and Account!</translation>
    </message>
    <message>
        <source>Excluir o Extrato existente para a data %1 e Conta %2.</source>
        <translation>Delete the existing Statement of %1 and Account %2.</translation>
    </message>
    <message>
        <source>(sem número)-%1</source>
        <translation>(no number)-%1</translation>
    </message>
    <message>
        <source>%1 sem dígito</source>
        <translation>%1 without check digit</translation>
    </message>
    <message>
        <source>(sem agência no arquivo)</source>
        <translation>(no branch in the file)</translation>
    </message>
    <message>
        <source>(sem conta no arquivo)</source>
        <translation>(no account in the file)</translation>
    </message>
    <message>
        <source>(sem histórico)</source>
        <translation>(no history)</translation>
    </message>
    <message>
        <source>nenhuma</source>
        <translation>none</translation>
    </message>
    <message>
        <source>nenhum</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Debit</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Credit</translation>
    </message>
    <message>
        <source>Histórico Bancário Crédito</source>
        <translation>Credit Bank History</translation>
    </message>
    <message>
        <source>Histórico Bancário Débito</source>
        <translation>Debit Bank History</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Espécie de Movimento</source>
        <translation>Transaction Type</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Saldo</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>Não foi possível mover o arquivo &quot;%1&quot; para a pasta &quot;%2&quot;: %3</source>
        <translation>Could not move the file &quot;%1&quot; to the folder &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma pasta.</source>
        <translation>&quot;%1&quot; is not a folder.</translation>
    </message>
    <message>
        <source>Não é possível gravar na pasta &quot;%1&quot;: %2</source>
        <translation>Cannot write to the folder &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>registers</name>
    <message>
        <source>Informe o campo %1.</source>
        <translation>Fill in the field %1.</translation>
    </message>
    <message>
        <source>O Banco %1 não está cadastrado.</source>
        <translation>Bank %1 is not registered.</translation>
    </message>
    <message>
        <source>A Agência %1 não está cadastrada.</source>
        <translation>Branch %1 is not registered.</translation>
    </message>
    <message>
        <source>A Empresa %1 não está cadastrada.</source>
        <translation>Company %1 is not registered.</translation>
    </message>
    <message>
        <source>O Histórico Bancário %1 não está cadastrado.</source>
        <translation>Bank History %1 is not registered.</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Igual</source>
        <translation>Equal</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>A Agência %1 do Banco %2 já está cadastrada (%3).</source>
        <translation>Branch %1 of Bank %2 is already registered (%3).</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Número da Conta</source>
        <translation>Account Number</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>A Conta Corrente %1 já está cadastrada na Agência %2 (%3).</source>
        <translation>Current Account %1 is already registered at Branch %2 (%3).</translation>
    </message>
    <message>
        <source>Texto do Banco</source>
        <translation>Bank&apos;s Text</translation>
    </message>
    <message>
        <source>Informe o Histórico Bancário de crédito, o de débito ou os dois.</source>
        <translation>Fill in the credit bank history, the debit one or both.</translation>
    </message>
    <message>
        <source>O texto do banco tem mais de 200 caracteres.</source>
        <translation>The bank&apos;s text is longer than 200 characters.</translation>
    </message>
    <message>
        <source>O Banco %1 já tem a correspondência &quot;%2&quot; (%3).</source>
        <translation>Bank %1 already has the correspondence &quot;%2&quot; (%3).</translation>
    </message>
    <message>
        <source>e mais %1</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>A Agência %1 não pode ser excluída porque tem Contas Correntes cadastradas: %2.</source>
        <translation>Branch %1 cannot be deleted because it has Current Accounts: %2.</translation>
    </message>
    <message>
        <source>A Conta Corrente %1 não pode ser excluída porque tem Extratos Bancários: %2, de %3 a %4.</source>
        <translation>Current Account %1 cannot be deleted because it has Bank Statements: %2, from %3 to %4.</translation>
    </message>
</context>
<context>
    <name>report::Document</name>
    <message>
        <source>O campo &quot;%1&quot; do relatório não existe nos dados.</source>
        <translation>The report&apos;s field &quot;%1&quot; is not in the data.</translation>
    </message>
    <message>
        <source>O cabeçalho e o rodapé do relatório não deixam espaço na página.</source>
        <translation>The report&apos;s header and footer leave no room on the page.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>Could not write the file %1.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar a impressão em %1.</source>
        <translation>Could not start printing on %1.</translation>
    </message>
</context>
<context>
    <name>report::ScreenViewer</name>
    <message>
        <source>Nenhuma página</source>
        <translation>No pages</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Página %1</source>
        <translation>Page %1</translation>
    </message>
</context>
<context>
    <name>statements::items</name>
    <message>
        <source>Conta Contábil</source>
        <translation>Ledger Account</translation>
    </message>
    <message>
        <source>Empenho</source>
        <translation>Commitment</translation>
    </message>
</context>
<context>
    <name>statements::records</name>
    <message>
        <source>Aberto</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Divergente</source>
        <translation>Divergent</translation>
    </message>
    <message>
        <source>Conciliado</source>
        <translation>Reconciled</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Automático</source>
        <translation>Automatic</translation>
    </message>
</context>
<context>
    <name>widgets::Message</name>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
</context>
<context>
    <name>windows::ExtratoBancarioReports</name>
    <message>
        <source>Banco:</source>
        <translation>Bank:</translation>
    </message>
    <message>
        <source>Agência:</source>
        <translation>Branch:</translation>
    </message>
    <message>
        <source>Conta:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Lançamento</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>Total Débito</source>
        <translation>Total Debit</translation>
    </message>
    <message>
        <source>Total Crédito</source>
        <translation>Total Credit</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Data Criação</source>
        <translation>Created On</translation>
    </message>
    <message>
        <source>Usuário Criação</source>
        <translation>Created By</translation>
    </message>
    <message>
        <source>Dt.</source>
        <translation>Rec.</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Conta Corrente:</source>
        <translation>Bank Account:</translation>
    </message>
    <message>
        <source>Situação:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Ledger Account</translation>
    </message>
    <message>
        <source>Objeto</source>
        <translation>Cost Object</translation>
    </message>
    <message>
        <source>Usuário: </source>
        <translation>User: </translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>Listagem Lançamento de Extrato Bancário</source>
        <translation>Bank Statement Entry Listing</translation>
    </message>
    <message>
        <source>Conferência Extrato Bancário</source>
        <translation>Bank Statement Check</translation>
    </message>
</context>
<context>
    <name>windows::MovimentoExtratoModel</name>
    <message>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
</context>
<context>
    <name>windows::RB_Inconsistencias</name>
    <message>
        <source>Relatório de Inconsistências</source>
        <translation>Inconsistency report</translation>
    </message>
    <message>
        <source>Usuário: %1</source>
        <translation>User: %1</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Solução</source>
        <translation>Solution</translation>
    </message>
    <message>
        <source>Tipo:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Número de inconsistências encontradas: </source>
        <translation>Number of inconsistencies found: </translation>
    </message>
    <message>
        <source>%1 pela correspondência &quot;%2&quot; (%3%)</source>
        <translation>%1 from the correspondence &quot;%2&quot; (%3%)</translation>
    </message>
    <message>
        <source>Sugestões: %1</source>
        <translation>Suggestions: %1</translation>
    </message>
    <message>
        <source>%1 pela descrição &quot;%2&quot; (%3%)</source>
        <translation>%1 from the description &quot;%2&quot; (%3%)</translation>
    </message>
</context>
<context>
    <name>windows::TF_Cadastro</name>
    <message>
        <source>Sim</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Agências</source>
        <translation>Branches</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Nome do Banco</source>
        <translation>Bank Name</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Dígito</source>
        <translation>Check Digit</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Contas Correntes</source>
        <translation>Current Accounts</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Nome da Agência</source>
        <translation>Branch Name</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Ativa</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Número da Conta</source>
        <translation>Account Number</translation>
    </message>
    <message>
        <source>Correspondências de Histórico</source>
        <translation>History Correspondences</translation>
    </message>
    <message>
        <source>Texto do Banco</source>
        <translation>Bank&apos;s Text</translation>
    </message>
    <message>
        <source>Busca</source>
        <translation>Match</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Credit</translation>
    </message>
    <message>
        <source>Histórico de Crédito</source>
        <translation>Credit History</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Debit</translation>
    </message>
    <message>
        <source>Histórico de Débito</source>
        <translation>Debit History</translation>
    </message>
    <message>
        <source>Você não tem permissão para incluir em %1. Nada foi gravado.</source>
        <translation>You are not allowed to add to %1. Nothing was saved.</translation>
    </message>
</context>
<context>
    <name>windows::TF_CadastroDetalhe</name>
    <message>
        <source>Pesquisar (F3)</source>
        <translation>Search (F3)</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Company Name</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
</context>
<context>
    <name>windows::TF_ExtratoBancario</name>
    <message>
        <source>Lançamento de Extrato Bancário</source>
        <translation>Bank statement entry</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Bank Account</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>a</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Pesquisar conta corrente (F3)</source>
        <translation>Search bank account (F3)</translation>
    </message>
    <message>
        <source>I&amp;mportar</source>
        <translation>I&amp;mport</translation>
    </message>
    <message>
        <source>Importar Extrato Bancário</source>
        <translation>Import Bank Statement</translation>
    </message>
    <message>
        <source>&amp;Desfazer Conciliação</source>
        <translation>&amp;Undo Reconciliation</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Lançamentos</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>Total Débito</source>
        <translation>Total Debit</translation>
    </message>
    <message>
        <source>Total Crédito</source>
        <translation>Total Credit</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Data Criação</source>
        <translation>Created On</translation>
    </message>
    <message>
        <source>Usuário Criação</source>
        <translation>Created By</translation>
    </message>
    <message>
        <source>Dt Conciliação</source>
        <translation>Reconciled On</translation>
    </message>
    <message>
        <source>Usuário Conciliação</source>
        <translation>Reconciled By</translation>
    </message>
    <message>
        <source>Desfazer I&amp;mportar</source>
        <translation>Undo I&amp;mport</translation>
    </message>
    <message>
        <source>Conta não encontrada! Por favor, verifique!</source>
        <translation>Account not found! Please check!</translation>
    </message>
    <message>
        <source>Conta não encontrada ou não pertence a esta empresa! Por favor, verifique!</source>
        <translation>Account not found or not of this company! Please check!</translation>
    </message>
    <message>
        <source>Det&amp;alhes</source>
        <translation>Det&amp;ails</translation>
    </message>
    <message>
        <source>Deseja desfazer a importação do arquivo de extrato bancário do dia : </source>
        <translation>Undo the import of the bank statement file of the day: </translation>
    </message>
    <message>
        <source>Exclusão do extrato bancário concluído! </source>
        <translation>Bank statement deleted! </translation>
    </message>
    <message>
        <source>Deseja desfazer a conciliação?</source>
        <translation>Undo the reconciliation?</translation>
    </message>
    <message>
        <source>Número Conta</source>
        <translation>Account Number</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Importar e&amp;xtrato...</source>
        <translation>Import state&amp;ment...</translation>
    </message>
    <message>
        <source>&amp;Cadastros</source>
        <translation>&amp;Registers</translation>
    </message>
    <message>
        <source>&amp;Agências...</source>
        <translation>&amp;Branches...</translation>
    </message>
    <message>
        <source>&amp;Contas Correntes...</source>
        <translation>&amp;Current Accounts...</translation>
    </message>
    <message>
        <source>C&amp;orrespondências de Histórico...</source>
        <translation>History C&amp;orrespondences...</translation>
    </message>
</context>
<context>
    <name>windows::TF_ExtratoBancarioDetalhe</name>
    <message>
        <source>Pesquisar (F3)</source>
        <translation>Search (F3)</translation>
    </message>
    <message>
        <source>Detalhes Lançamento de Extrato Bancário</source>
        <translation>Bank Statement Entry Details</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Bank Account</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Aberto</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Conciliado</source>
        <translation>Reconciled</translation>
    </message>
    <message>
        <source>Divergente</source>
        <translation>Divergent</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>Inclui itens de Critério</source>
        <translation>Add items</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>Altera item de Critério</source>
        <translation>Change item</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Exclui item de Critério</source>
        <translation>Delete item</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Obj. Custo</source>
        <translation>Cost Obj.</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Não existe nenhum registro para ser excluído!</source>
        <translation>There is no record to delete!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
    <message>
        <source>Valor &quot;%1&quot; não reconhecido. Digite os centavos após a vírgula e, se quiser, os milhares separados por ponto: 1.000,50 ou 1000,50.</source>
        <translation>Amount &quot;%1&quot; not recognised. Type the cents after the comma and, if you wish, the thousands separated by a dot: 1.000,50 or 1000,50.</translation>
    </message>
</context>
<context>
    <name>windows::TF_ExtratoBancarioImportacaoExtrato</name>
    <message>
        <source>Importação de Extrato</source>
        <translation>Statement import</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Gravar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>&amp;Inconsistências</source>
        <translation>&amp;Inconsistencies</translation>
    </message>
    <message>
        <source>Relatório de Inconsistências</source>
        <translation>Inconsistency report</translation>
    </message>
    <message>
        <source>Alterar</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Bank Account</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Lançamentos</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Credit</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Debit</translation>
    </message>
    <message>
        <source>Totais</source>
        <translation>Totals</translation>
    </message>
    <message>
        <source>Extrato Importado com Inconsistências! Por favor verifique!</source>
        <translation>Statement imported with inconsistencies! Please check!</translation>
    </message>
    <message>
        <source>Extrato Importado com Sucesso!</source>
        <translation>Statement imported successfully!</translation>
    </message>
    <message>
        <source>Gravando</source>
        <translation>Saving</translation>
    </message>
    <message>
        <source>Não existe Inconsistências</source>
        <translation>There are no inconsistencies</translation>
    </message>
    <message>
        <source>Deseja realmente sair sem gravar o extrato importado?</source>
        <translation>Do you really want to leave without saving the imported statement?</translation>
    </message>
    <message>
        <source>Lembrar esta correspondência para os próximos arquivos</source>
        <translation>Remember this mapping for future files</translation>
    </message>
    <message>
        <source>conta %1 em %2</source>
        <translation>account %1 on %2</translation>
    </message>
    <message>
        <source>conta %1</source>
        <translation>account %1</translation>
    </message>
    <message>
        <source>Saldo confere (%1): inicial %2 + créditos %3 − débitos %4 = saldo final %5.</source>
        <translation>Balance agrees (%1): opening %2 + credits %3 − debits %4 = closing balance %5.</translation>
    </message>
    <message>
        <source>Saldo não confere (%1): esperado %2 (inicial %3 + créditos %4 − débitos %5), saldo final do arquivo %6, diferença %7.</source>
        <translation>Balance does not agree (%1): expected %2 (opening %3 + credits %4 − debits %5), closing balance in the file %6, difference %7.</translation>
    </message>
    <message>
        <source>Totais do arquivo: créditos %1, débitos %2.</source>
        <translation>File totals: credits %1, debits %2.</translation>
    </message>
    <message>
        <source>o trailer do lote não traz os totais</source>
        <translation>the lot trailer carries no totals</translation>
    </message>
    <message>
        <source>o lote não tem trailer</source>
        <translation>the lot has no trailer</translation>
    </message>
    <message>
        <source>o OFX não traz saldo inicial</source>
        <translation>OFX carries no opening balance</translation>
    </message>
    <message>
        <source>o arquivo não traz saldo final</source>
        <translation>the file carries no closing balance</translation>
    </message>
    <message>
        <source>saldo ou valor ilegível</source>
        <translation>unreadable balance or amount</translation>
    </message>
    <message>
        <source>Saldo não conferido (%1): %2.</source>
        <translation>Balance not checked (%1): %2.</translation>
    </message>
    <message>
        <source>Esperado %1, saldo final do arquivo %2.</source>
        <translation>Expected %1, closing balance in the file %2.</translation>
    </message>
    <message>
        <source>Saldo final %1, créditos %2, débitos %3: saldo inicial implícito %4.</source>
        <translation>Closing balance %1, credits %2, debits %3: implied opening balance %4.</translation>
    </message>
    <message>
        <source>… e mais %1 lote(s) que não conferem ou não foram conferidos.</source>
        <translation>… and %1 more lot(s) that do not agree or were not checked.</translation>
    </message>
    <message>
        <source>Saldo confere em %1 lote(s) do arquivo.</source>
        <translation>Balance agrees in %1 lot(s) of the file.</translation>
    </message>
    <message>
        <source>Saldo não conferido: o arquivo não traz saldos.</source>
        <translation>Balance not checked: the file carries no balances.</translation>
    </message>
    <message>
        <source>%1 (já importado)</source>
        <translation>%1 (already imported)</translation>
    </message>
    <message>
        <source>&amp;Cadastrar</source>
        <translation>&amp;Register</translation>
    </message>
    <message>
        <source>Cadastrar a agência, a conta ou a correspondência que a inconsistência pede</source>
        <translation>Register the branch, account or correspondence the inconsistency asks for</translation>
    </message>
    <message>
        <source>Texto igual</source>
        <translation>Same text</translation>
    </message>
    <message>
        <source>Começa com</source>
        <translation>Begins with</translation>
    </message>
    <message>
        <source>Sugestões (Ctrl+Enter aceita a primeira)</source>
        <translation>Suggestions (Ctrl+Enter takes the first)</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Confiança</source>
        <translation>Confidence</translation>
    </message>
    <message>
        <source>Correspondência</source>
        <translation>Correspondence</translation>
    </message>
    <message>
        <source>Aceitar a sugestão</source>
        <translation>Take the suggestion</translation>
    </message>
    <message>
        <source>cobre %1 linha(s) sem histórico deste arquivo</source>
        <translation>covers %1 line(s) of this file without a history</translation>
    </message>
    <message>
        <source>%1 (começa com)</source>
        <translation>%1 (begins with)</translation>
    </message>
    <message>
        <source>%1 (banco %2)</source>
        <translation>%1 (bank %2)</translation>
    </message>
    <message>
        <source>Informe o começo do histórico que a correspondência deve lembrar.</source>
        <translation>Enter the beginning of the history text the correspondence should remember.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é o começo do histórico &quot;%2&quot; desta linha. Nada foi gravado.</source>
        <translation>&quot;%1&quot; is not the beginning of this line&apos;s history text &quot;%2&quot;. Nothing was written.</translation>
    </message>
    <message>
        <source>a descrição do histórico</source>
        <translation>the history&apos;s description</translation>
    </message>
</context>
<context>
    <name>windows::TF_ExtratoBancarioImportacoes</name>
    <message>
        <source>Padrão Febraban</source>
        <translation>Febraban standard</translation>
    </message>
    <message>
        <source>Importações de Extrato Bancário</source>
        <translation>Bank Statement Imports</translation>
    </message>
    <message>
        <source>&amp;Salvar arquivo original...</source>
        <translation>&amp;Save original file...</translation>
    </message>
    <message>
        <source>Grava no disco o arquivo importado, byte a byte</source>
        <translation>Writes the imported file to disk, byte for byte</translation>
    </message>
    <message>
        <source>&amp;Desfazer importação do arquivo</source>
        <translation>&amp;Undo file import</translation>
    </message>
    <message>
        <source>Exclui os extratos desta importação que não estão conciliados</source>
        <translation>Deletes the statements of this import that are not reconciled</translation>
    </message>
    <message>
        <source>Extratos da importação</source>
        <translation>Statements of the import</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Data Inicial</source>
        <translation>Start Date</translation>
    </message>
    <message>
        <source>Data Final</source>
        <translation>End Date</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Dias</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>Extratos</source>
        <translation>Statements</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Data Importação</source>
        <translation>Import Date</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Lançamentos</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>Dt Conciliação</source>
        <translation>Reconciled On</translation>
    </message>
    <message>
        <source>Usuário Conciliação</source>
        <translation>Reconciled By</translation>
    </message>
    <message>
        <source>Salvar arquivo original</source>
        <translation>Save original file</translation>
    </message>
    <message>
        <source>Todos (*.*)</source>
        <translation>All (*.*)</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
    <message>
        <source>Arquivo gravado em %1 (%2 bytes).</source>
        <translation>File written to %1 (%2 bytes).</translation>
    </message>
    <message>
        <source>&amp;Histórico de importações...</source>
        <translation>Import &amp;history...</translation>
    </message>
</context>
<context>
    <name>windows::TF_ExtratoBancarioImportar</name>
    <message>
        <source>Informe o arquivo do extrato a ser importado...</source>
        <translation>Enter the statement file to import...</translation>
    </message>
    <message>
        <source>Arquivo </source>
        <translation>File </translation>
    </message>
    <message>
        <source>Layout do Arquivo</source>
        <translation>File layout</translation>
    </message>
    <message>
        <source>Padrão Febraban</source>
        <translation>Febraban standard</translation>
    </message>
    <message>
        <source>OFX</source>
        <translation>OFX</translation>
    </message>
    <message>
        <source>TXT</source>
        <translation>TXT</translation>
    </message>
    <message>
        <source>Opções de Importação</source>
        <translation>Import options</translation>
    </message>
    <message>
        <source>Toda movimentação do Arquivo</source>
        <translation>All movements of the file</translation>
    </message>
    <message>
        <source>Somente período</source>
        <translation>Period only</translation>
    </message>
    <message>
        <source>&amp;Layout TXT</source>
        <translation>TXT &amp;layout</translation>
    </message>
    <message>
        <source>Selecione o arquivo a ser importado</source>
        <translation>Select the file to import</translation>
    </message>
    <message>
        <source>Não foi possível abrir o documento %1.</source>
        <translation>The document %1 could not be opened.</translation>
    </message>
    <message>
        <source>Lendo arquivo</source>
        <translation>Reading the file</translation>
    </message>
    <message>
        <source>Verificando</source>
        <translation>Checking</translation>
    </message>
    <message>
        <source>Gravando</source>
        <translation>Saving</translation>
    </message>
    <message>
        <source>Este arquivo parece ser %1. Importar como %1?</source>
        <translation>This file looks like %1. Import it as %1?</translation>
    </message>
    <message>
        <source>(arquivo vazio)</source>
        <translation>(empty file)</translation>
    </message>
    <message>
        <source>O conteúdo deste arquivo não parece ser de nenhum dos leiautes (Padrão Febraban, OFX, TXT). O leiaute escolhido é %1.
Primeira linha: %2
Importar como %1 mesmo assim?</source>
        <translation>The content of this file does not look like any of the layouts (Febraban standard, OFX, TXT). The chosen layout is %1.
First line: %2
Import it as %1 anyway?</translation>
    </message>
    <message>
        <source>Arquivos Texto (*.ret)</source>
        <translation>Text files (*.ret)</translation>
    </message>
    <message>
        <source>Arquivos Texto (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Arquivos OFX (*.ofx)</source>
        <translation>OFX files (*.ofx)</translation>
    </message>
    <message>
        <source>Todos (*.*)</source>
        <translation>All (*.*)</translation>
    </message>
    <message>
        <source>Somente dias ainda não importados</source>
        <translation>Only days not yet imported</translation>
    </message>
    <message>
        <source>Pula os dias cujo extrato importado tem exatamente os lançamentos do arquivo; um dia que difere é mostrado como inconsistência.</source>
        <translation>Skips the days whose imported statement holds exactly the lines of the file; a day that differs is shown as an inconsistency.</translation>
    </message>
    <message>
        <source>O arquivo é da conta %1. Importar nessa conta?</source>
        <translation>The file belongs to account %1. Import it into that account?</translation>
    </message>
    <message>
        <source>Arquivos pendentes da pasta de entrada</source>
        <translation>Pending files of the inbox folder</translation>
    </message>
    <message>
        <source>Pasta de entrada </source>
        <translation>Inbox folder </translation>
    </message>
    <message>
        <source>A pasta que o orvik-import --inbox importa: os arquivos com inconsistências ficam em pendentes/ até serem corrigidos e gravados aqui.</source>
        <translation>The folder orvik-import --inbox imports: files with inconsistencies stay in pendentes/ until they are corrected and saved here.</translation>
    </message>
    <message>
        <source>Um clique escolhe o arquivo; um clique duplo o importa.</source>
        <translation>A click takes the file; a double click imports it.</translation>
    </message>
    <message>
        <source>Inconsistências: %1</source>
        <translation>Inconsistencies: %1</translation>
    </message>
    <message>
        <source>Selecione a pasta de entrada dos arquivos do banco</source>
        <translation>Choose the inbox folder of the bank&apos;s files</translation>
    </message>
</context>
<context>
    <name>windows::TF_ExtratoBancarioRelatorio</name>
    <message>
        <source>Imprime Extrato Bancário</source>
        <translation>Print Bank Statement</translation>
    </message>
    <message>
        <source>Listagem</source>
        <translation>Listing</translation>
    </message>
    <message>
        <source>Conferência</source>
        <translation>Check</translation>
    </message>
</context>
</TS>
