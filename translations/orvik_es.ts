<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>TF_Relatorio_Default5</name>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Título do Relatório</source>
        <translation>Título del informe</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Página:</translation>
    </message>
    <message>
        <source>Orvik Extrato Bancário %1</source>
        <translation>Orvik Extracto Bancario %1</translation>
    </message>
</context>
<context>
    <name>framework::DBEdit</name>
    <message>
        <source>&quot;%1&quot; não é um valor válido para o campo %2.</source>
        <translation>&quot;%1&quot; no es un valor válido para el campo %2.</translation>
    </message>
</context>
<context>
    <name>framework::LookupDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Localizar</translation>
    </message>
</context>
<context>
    <name>framework::LookupSearchPanel</name>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Empieza con</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina con</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
</context>
<context>
    <name>framework::TF_Consult_Form5</name>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Detalles</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Mostrar detalles del elemento seleccionado</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Imprimir los datos de la consulta</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Gráfico</translation>
    </message>
    <message>
        <source>Exibir o gráfico da consulta</source>
        <translation>Mostrar el gráfico de la consulta</translation>
    </message>
</context>
<context>
    <name>framework::TF_DetailGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Grabar e insertar un registro</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Grabar</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Grabar y cerrar la pantalla</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Agregar</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modificar</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>¿Desea eliminar el registro?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Datos modificados. ¿Desea grabar el registro?</translation>
    </message>
</context>
<context>
    <name>framework::TF_EntryGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Crea un nuevo registro</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Modificar</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Modifica el registro actual</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Elimina el registro actual</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filtra los datos</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Imprime el informe de conferencia</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Listado </translation>
    </message>
    <message>
        <source>&amp;Limpar filtro</source>
        <translation>&amp;Quitar filtro</translation>
    </message>
    <message>
        <source>Limpar filtro</source>
        <translation>Quitar filtro</translation>
    </message>
    <message>
        <source>Mostra todos os registros de novo (Ctrl+Shift+F)</source>
        <translation>Muestra todos los registros de nuevo (Ctrl+Shift+F)</translation>
    </message>
    <message>
        <source>Filtro: %1</source>
        <translation>Filtro: %1</translation>
    </message>
</context>
<context>
    <name>framework::TF_FiltroGlobal2</name>
    <message>
        <source>Data Inválida!</source>
        <translation>¡Fecha inválida!</translation>
    </message>
    <message>
        <source>Formato válido : DD/MM/AAAA</source>
        <translation>Formato válido : DD/MM/AAAA</translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation>¡Error en el criterio de selección!</translation>
    </message>
    <message>
        <source>Filtro</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Criterio de selección</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operador</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Inserir critério</source>
        <translation>Insertar criterio</translation>
    </message>
    <message>
        <source>Excluir critério</source>
        <translation>Eliminar criterio</translation>
    </message>
    <message>
        <source>E</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>OU</source>
        <translation>O</translation>
    </message>
    <message>
        <source>CONTENDO</source>
        <translation>CONTIENE</translation>
    </message>
    <message>
        <source>DENTRO</source>
        <translation>EN LA LISTA</translation>
    </message>
    <message>
        <source>DIFERENTE</source>
        <translation>DISTINTO</translation>
    </message>
    <message>
        <source>ENTRE</source>
        <translation>ENTRE</translation>
    </message>
    <message>
        <source>FINALIZADO</source>
        <translation>TERMINA CON</translation>
    </message>
    <message>
        <source>IGUAL</source>
        <translation>IGUAL</translation>
    </message>
    <message>
        <source>INICIADO</source>
        <translation>EMPIEZA CON</translation>
    </message>
    <message>
        <source>MAIOR</source>
        <translation>MAYOR</translation>
    </message>
    <message>
        <source>MAIOR IGUAL</source>
        <translation>MAYOR O IGUAL</translation>
    </message>
    <message>
        <source>MENOR</source>
        <translation>MENOR</translation>
    </message>
    <message>
        <source>MENOR IGUAL</source>
        <translation>MENOR O IGUAL</translation>
    </message>
    <message>
        <source>NULO</source>
        <translation>NULO</translation>
    </message>
    <message>
        <source>%1 contém %2</source>
        <translation>%1 contiene %2</translation>
    </message>
    <message>
        <source>%1 em (%2)</source>
        <translation>%1 en (%2)</translation>
    </message>
    <message>
        <source>%1 diferente de %2</source>
        <translation>%1 distinto de %2</translation>
    </message>
    <message>
        <source>%1 entre %2 e %3</source>
        <translation>%1 entre %2 y %3</translation>
    </message>
    <message>
        <source>%1 termina com %2</source>
        <translation>%1 termina con %2</translation>
    </message>
    <message>
        <source>%1 igual a %2</source>
        <translation>%1 igual a %2</translation>
    </message>
    <message>
        <source>%1 começa com %2</source>
        <translation>%1 empieza con %2</translation>
    </message>
    <message>
        <source>%1 maior que %2</source>
        <translation>%1 mayor que %2</translation>
    </message>
    <message>
        <source>%1 maior ou igual a %2</source>
        <translation>%1 mayor o igual a %2</translation>
    </message>
    <message>
        <source>%1 menor que %2</source>
        <translation>%1 menor que %2</translation>
    </message>
    <message>
        <source>%1 menor ou igual a %2</source>
        <translation>%1 menor o igual a %2</translation>
    </message>
    <message>
        <source>%1 vazio</source>
        <translation>%1 vacío</translation>
    </message>
    <message>
        <source>Campo %1: &quot;%2&quot;</source>
        <translation>Campo %1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Número Inválido!</source>
        <translation>¡Número inválido!</translation>
    </message>
    <message>
        <source>Formato válido : 1.000,00</source>
        <translation>Formato válido : 1.000,00</translation>
    </message>
    <message>
        <source>%1 não se aplica ao campo numérico %2.</source>
        <translation>%1 no se aplica al campo numérico %2.</translation>
    </message>
    <message>
        <source>ou</source>
        <translation>o</translation>
    </message>
    <message>
        <source>e</source>
        <translation>y</translation>
    </message>
</context>
<context>
    <name>framework::TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insertar un título&gt;</translation>
    </message>
</context>
<context>
    <name>framework::TF_PesquisaGlobal</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de búsqueda:</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Considera el contenido del campo para realizar la búsqueda</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Iniciado por</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Considera el inicio del campo para realizar la búsqueda</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Terminado en</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Considera el final del campo para realizar la búsqueda</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
</context>
<context>
    <name>framework::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>¡Informe una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot;!</translation>
    </message>
</context>
<context>
    <name>framework::TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginación</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Ancho de página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página entera</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamaño normal</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir a página ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>framework::TF_Print_Form5</name>
    <message>
        <source>Relatorio</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Visualizar</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>Mostrar el informe en pantalla</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xportar</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Enviar</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Enviar correo electrónico</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>Relatório</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>Planilha%1</source>
        <translation>Hoja%1</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>¡Error al generar el archivo! Por favor, verifique si está instalado el programa: Office u OpenOffice.</translation>
    </message>
    <message>
        <source>Exportação concluída! </source>
        <translation>¡Exportación concluida! </translation>
    </message>
    <message>
        <source>Deseja visualizar a planilha?</source>
        <translation>¿Desea ver la hoja de cálculo?</translation>
    </message>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Proceso concluido ::.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.</source>
        <translation>No fue posible iniciar Microsoft Excel u OpenOffice.</translation>
    </message>
    <message>
        <source>Verifique se algum destes softwares estão instalado!</source>
        <translation>¡Verifique si alguno de estos programas está instalado!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>O Arquivo informado já existe. </source>
        <translation>El archivo informado ya existe. </translation>
    </message>
    <message>
        <source>Deseja sobrescrever o arquivo existente?</source>
        <translation>¿Desea sobrescribir el archivo existente?</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Informe exportado con éxito</translation>
    </message>
</context>
<context>
    <name>framework::TF_RelatorioExportar</name>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Não foi informado o caminho para salvar o arquivo. Por favor, verifique!</source>
        <translation>No se informó la ruta para guardar el archivo. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Caminho</source>
        <translation>Ruta</translation>
    </message>
    <message>
        <source>Escolher o arquivo</source>
        <translation>Elegir el archivo</translation>
    </message>
    <message>
        <source>Formato</source>
        <translation>Formato</translation>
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
        <translation>Hoja de cálculo de Excel (*.xlsx);;Todos los archivos (*)</translation>
    </message>
</context>
<context>
    <name>framework::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
</context>
<context>
    <name>framework::TFilter5</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
</context>
<context>
    <name>host::ModuleContext</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha/hora del servidor es muy diferente de la del equipo local.</translation>
    </message>
    <message>
        <source>Lançamento de Extrato Bancário</source>
        <translation>Registro de extracto bancario</translation>
    </message>
</context>
<context>
    <name>host::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>host::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias contables</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Total:,0</source>
        <translation>Total:,0</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
</context>
<context>
    <name>import::messages</name>
    <message>
        <source>Estrutura do arquivo inválida!</source>
        <translation>¡Estructura del archivo inválida!</translation>
    </message>
    <message>
        <source>Arquivo incompleto: falta o trailer do lote %1 (registro 5), que começa na linha %2.</source>
        <translation>Archivo incompleto: falta el trailer del lote %1 (registro 5), que empieza en la línea %2.</translation>
    </message>
    <message>
        <source>Arquivo incompleto: falta o trailer do arquivo (registro 9).</source>
        <translation>Archivo incompleto: falta el trailer del archivo (registro 9).</translation>
    </message>
    <message>
        <source>Estrutura do Arquivo inválida! </source>
        <translation>¡Estructura del Archivo inválida! </translation>
    </message>
    <message>
        <source>Não existe dados para o período selecionado.! </source>
        <translation>No hay datos para el período seleccionado. </translation>
    </message>
    <message>
        <source>A Espécie de Movimento %1 não foi Cadastrada. Por favor, verique!</source>
        <translation>La Especie de Movimiento %1 no está registrada. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Processo Cancelado!
 ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) %1 conciliado(s). É Necessário Desfazer a Conciliação Manualmente. Por favor verifique!</source>
        <translation>¡Proceso Cancelado!
 ATENCIÓN: este archivo contiene movimientos del (de los) día(s) %1 conciliado(s). Es necesario deshacer la conciliación manualmente. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Linha %1, campo %2: &quot;%3&quot; não é um número válido.</source>
        <translation>Línea %1, campo %2: &quot;%3&quot; no es un número válido.</translation>
    </message>
    <message>
        <source>Linha %1, campo %2: &quot;%3&quot; não é uma data válida.</source>
        <translation>Línea %1, campo %2: &quot;%3&quot; no es una fecha válida.</translation>
    </message>
    <message>
        <source>1 linha</source>
        <translation>1 línea</translation>
    </message>
    <message>
        <source>%1 linhas</source>
        <translation>%1 líneas</translation>
    </message>
    <message>
        <source>A transação %1, que começa na linha %2, continua além do fim do arquivo (%3).</source>
        <translation>La transacción %1, que empieza en la línea %2, continúa más allá del fin del archivo (%3).</translation>
    </message>
    <message>
        <source>A transação que começa na linha %1 continua além do fim do arquivo (%2).</source>
        <translation>La transacción que empieza en la línea %1 continúa más allá del fin del archivo (%2).</translation>
    </message>
    <message>
        <source>Estrutura do Arquivo inválida! A transação %1, que começa na linha %2, não tem %3.</source>
        <translation>¡Estructura del Archivo inválida! La transacción %1, que empieza en la línea %2, no tiene %3.</translation>
    </message>
    <message>
        <source>Estrutura do Arquivo inválida! A transação que começa na linha %1 não tem %2.</source>
        <translation>¡Estructura del Archivo inválida! La transacción que empieza en la línea %1 no tiene %2.</translation>
    </message>
    <message>
        <source>O código do banco &quot;%1&quot; não é um número válido.</source>
        <translation>El código del banco &quot;%1&quot; no es un número válido.</translation>
    </message>
    <message>
        <source>Campo %1: &quot;%2&quot; excede o tamanho do campo (%3).</source>
        <translation>Campo %1: &quot;%2&quot; excede el tamaño del campo (%3).</translation>
    </message>
    <message>
        <source>Linha %1, campo %2: &quot;%3&quot; excede o tamanho do campo (%4).</source>
        <translation>Línea %1, campo %2: &quot;%3&quot; excede el tamaño del campo (%4).</translation>
    </message>
    <message>
        <source>É necessário informar um arquivo para ser importado !</source>
        <translation>¡Es necesario informar un archivo para importar!</translation>
    </message>
    <message>
        <source>Arquivo Inexistente !</source>
        <translation>¡Archivo Inexistente!</translation>
    </message>
    <message>
        <source>O caminho informado não é um arquivo comum e não pode ser importado (é uma pasta, um dispositivo ou um pipe): %1</source>
        <translation>La ruta informada no es un archivo común y no se puede importar (es una carpeta, un dispositivo o un pipe): %1</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;.</source>
        <translation>No fue posible leer el archivo &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>ATENÇÃO! A Data Inicial deve ser menor ou igual a Data Final. Por favor verifique.</source>
        <translation>¡ATENCIÓN! La Fecha Inicial debe ser menor o igual a la Fecha Final. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Já existe um Extrato Importado para a data %1 nesta mesma Conta Corrente! É necessário excluí-lo
para conseguir importa-lo novamete! Por favor, verifique!</source>
        <translation>¡Ya existe un Extracto Importado para la fecha %1 en esta misma Cuenta Corriente! Es necesario eliminarlo
para poder importarlo de nuevo. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Processo Cancelado!
%1</source>
        <translation>¡Proceso Cancelado!
%1</translation>
    </message>
    <message>
        <source>Arquivo Importado com Sucesso! </source>
        <translation>¡Archivo Importado con Éxito! </translation>
    </message>
    <message>
        <source>Arquivo Importado com Sucesso!
 ATENÇÃO: este arquivo continha lançamentos do dia %1 e por isso a conciliação deste dia foi aberta, por favor, verifique o mesmo e o concilie novamente!</source>
        <translation>¡Archivo Importado con Éxito!
 ATENCIÓN: este archivo contenía movimientos del día %1 y por eso la conciliación de ese día fue abierta. ¡Por favor, verifíquelo y concílielo de nuevo!</translation>
    </message>
    <message>
        <source>O banco de dados está ocupado com o trabalho de outro usuário e não respondeu a tempo. Nada foi gravado: tente novamente em alguns instantes.</source>
        <translation>La base de datos está ocupada con el trabajo de otro usuario y no respondió a tiempo. No se grabó nada: intente de nuevo en unos instantes.</translation>
    </message>
    <message>
        <source>O lançamento não foi encontrado no extrato importado. Por favor, verifique!</source>
        <translation>El movimiento no se encontró en el extracto importado. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Você não tem permissão para incluir a correspondência do histórico &quot;%1&quot;. Nada foi gravado.</source>
        <translation>No tiene permiso para incluir la correspondencia del histórico &quot;%1&quot;. No se grabó nada.</translation>
    </message>
    <message>
        <source>O histórico &quot;%1&quot; não tem correspondência configurada para o Banco %2. Nada foi gravado.</source>
        <translation>El histórico &quot;%1&quot; no tiene correspondencia configurada para el Banco %2. No se grabó nada.</translation>
    </message>
    <message>
        <source>O lançamento não tem histórico do banco para ser lembrado. Nada foi gravado.</source>
        <translation>El movimiento no tiene histórico del banco para recordar. No se grabó nada.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não está na forma &quot;HISTÓRICO=&gt;HISTÓRICO CORRESPONDENTE&quot;.</source>
        <translation>&quot;%1&quot; no tiene la forma &quot;HISTÓRICO=&gt;HISTÓRICO CORRESPONDIENTE&quot;.</translation>
    </message>
    <message>
        <source>Arquivo Inválido! Código do Banco não Confere!</source>
        <translation>¡Archivo Inválido! ¡El Código del Banco no Coincide!</translation>
    </message>
    <message>
        <source>Verificar se o banco informado no arquivo é o %1. </source>
        <translation>Verificar si el banco informado en el archivo es el %1. </translation>
    </message>
    <message>
        <source>%1 e Banco %2. </source>
        <translation>%1 y Banco %2. </translation>
    </message>
    <message>
        <source>%1  e Banco %2.  </source>
        <translation>%1  y Banco %2.  </translation>
    </message>
    <message>
        <source>A Conta Corrente informada na tela é diferente da que está no arquivo (%1)!</source>
        <translation>¡La Cuenta Corriente informada en la pantalla es diferente de la del archivo (%1)!</translation>
    </message>
    <message>
        <source>Voltar na tela principal e informar a Conta Corrente correta. </source>
        <translation>Volver a la pantalla principal e informar la Cuenta Corriente correcta. </translation>
    </message>
    <message>
        <source>Agência não configurada no Sistema!</source>
        <translation>¡Agencia no configurada en el Sistema!</translation>
    </message>
    <message>
        <source>Cadastrar a Agência %1 no Cadastro de Agência. </source>
        <translation>Registrar la Agencia %1 en el Registro de Agencias. </translation>
    </message>
    <message>
        <source>Conta Corrente não configurada no Sistema!</source>
        <translation>¡Cuenta Corriente no configurada en el Sistema!</translation>
    </message>
    <message>
        <source>Cadastrar a Conta Corrente %1 no Cadastro de Conta Corrente. </source>
        <translation>Registrar la Cuenta Corriente %1 en el Registro de Cuentas Corrientes. </translation>
    </message>
    <message>
        <source>Histórico Bancário não configurado no Sistema!</source>
        <translation>¡Histórico Bancario no configurado en el Sistema!</translation>
    </message>
    <message>
        <source>Cadastrar o Histórico Bancário Correspondente de %1 no Cadastro de Bancos na Guia Extrato Bancário, para o histórico %2</source>
        <translation>Registrar el Histórico Bancario Correspondiente de %1 en el Registro de Bancos, pestaña Extracto Bancario, para el histórico %2</translation>
    </message>
    <message>
        <source>Espécie de Movimento Inválida!</source>
        <translation>¡Especie de Movimiento Inválida!</translation>
    </message>
    <message>
        <source>A Espécie de Movimento encontrada para o histórico %1 é %2. Esta não confere com a espécie %3 configurada no Sistema para o Histórico Correspondente %4. É necessário reconfigurar! </source>
        <translation>La Especie de Movimiento encontrada para el histórico %1 es %2. No coincide con la especie %3 configurada en el Sistema para el Histórico Correspondiente %4. ¡Es necesario reconfigurar! </translation>
    </message>
    <message>
        <source>Histórico Bancário de %1 não configurado no Sistema!</source>
        <translation>¡Histórico Bancario de %1 no configurado en el Sistema!</translation>
    </message>
    <message>
        <source>Cadastrar o Histórico de %1 no Cadastro de Bancos na Guia Extrato Bancário para o campo %2, para o histórico %3</source>
        <translation>Registrar el Histórico de %1 en el Registro de Bancos, pestaña Extracto Bancario, para el campo %2, para el histórico %3</translation>
    </message>
    <message>
        <source>Já Existe Extrato Bancário para essa Data e Conta!</source>
        <translation>¡Ya Existe un Extracto Bancario para esa Fecha y Cuenta!</translation>
    </message>
    <message>
        <source>Excluir o Extrato existente para a data %1 e Conta %2.</source>
        <translation>Eliminar el Extracto existente para la fecha %1 y Cuenta %2.</translation>
    </message>
    <message>
        <source>(sem número)-%1</source>
        <translation>(sin número)-%1</translation>
    </message>
    <message>
        <source>%1 sem dígito</source>
        <translation>%1 sin dígito</translation>
    </message>
    <message>
        <source>(sem agência no arquivo)</source>
        <translation>(sin agencia en el archivo)</translation>
    </message>
    <message>
        <source>(sem conta no arquivo)</source>
        <translation>(sin cuenta en el archivo)</translation>
    </message>
    <message>
        <source>(sem histórico)</source>
        <translation>(sin histórico)</translation>
    </message>
    <message>
        <source>nenhuma</source>
        <translation>ninguna</translation>
    </message>
    <message>
        <source>nenhum</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Débito</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Crédito</translation>
    </message>
    <message>
        <source>Histórico Bancário Crédito</source>
        <translation>Histórico Bancario Crédito</translation>
    </message>
    <message>
        <source>Histórico Bancário Débito</source>
        <translation>Histórico Bancario Débito</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Espécie de Movimento</source>
        <translation>Especie de Movimiento</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Saldo</source>
        <translation>Saldo</translation>
    </message>
    <message>
        <source>Não foi possível mover o arquivo &quot;%1&quot; para a pasta &quot;%2&quot;: %3</source>
        <translation>No fue posible mover el archivo &quot;%1&quot; a la carpeta &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma pasta.</source>
        <translation>&quot;%1&quot; no es una carpeta.</translation>
    </message>
    <message>
        <source>Não é possível gravar na pasta &quot;%1&quot;: %2</source>
        <translation>No es posible grabar en la carpeta &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>registers</name>
    <message>
        <source>Informe o campo %1.</source>
        <translation>Informe el campo %1.</translation>
    </message>
    <message>
        <source>O Banco %1 não está cadastrado.</source>
        <translation>El Banco %1 no está registrado.</translation>
    </message>
    <message>
        <source>A Agência %1 não está cadastrada.</source>
        <translation>La Agencia %1 no está registrada.</translation>
    </message>
    <message>
        <source>A Empresa %1 não está cadastrada.</source>
        <translation>La Empresa %1 no está registrada.</translation>
    </message>
    <message>
        <source>O Histórico Bancário %1 não está cadastrado.</source>
        <translation>El Historial Bancario %1 no está registrado.</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Iniciado por</translation>
    </message>
    <message>
        <source>Igual</source>
        <translation>Igual</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>A Agência %1 do Banco %2 já está cadastrada (%3).</source>
        <translation>La Agencia %1 del Banco %2 ya está registrada (%3).</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Número da Conta</source>
        <translation>Número de Cuenta</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>A Conta Corrente %1 já está cadastrada na Agência %2 (%3).</source>
        <translation>La Cuenta Corriente %1 ya está registrada en la Agencia %2 (%3).</translation>
    </message>
    <message>
        <source>Texto do Banco</source>
        <translation>Texto del Banco</translation>
    </message>
    <message>
        <source>Informe o Histórico Bancário de crédito, o de débito ou os dois.</source>
        <translation>Informe el Historial Bancario de crédito, el de débito o ambos.</translation>
    </message>
    <message>
        <source>O texto do banco tem mais de 200 caracteres.</source>
        <translation>El texto del banco tiene más de 200 caracteres.</translation>
    </message>
    <message>
        <source>O Banco %1 já tem a correspondência &quot;%2&quot; (%3).</source>
        <translation>El Banco %1 ya tiene la correspondencia &quot;%2&quot; (%3).</translation>
    </message>
    <message>
        <source>e mais %1</source>
        <translation>y %1 más</translation>
    </message>
    <message>
        <source>A Agência %1 não pode ser excluída porque tem Contas Correntes cadastradas: %2.</source>
        <translation>La Agencia %1 no puede eliminarse porque tiene Cuentas Corrientes registradas: %2.</translation>
    </message>
    <message>
        <source>A Conta Corrente %1 não pode ser excluída porque tem Extratos Bancários: %2, de %3 a %4.</source>
        <translation>La Cuenta Corriente %1 no puede eliminarse porque tiene Extractos Bancarios: %2, del %3 al %4.</translation>
    </message>
</context>
<context>
    <name>report::Document</name>
    <message>
        <source>O campo &quot;%1&quot; do relatório não existe nos dados.</source>
        <translation>El campo &quot;%1&quot; del informe no existe en los datos.</translation>
    </message>
    <message>
        <source>O cabeçalho e o rodapé do relatório não deixam espaço na página.</source>
        <translation>El encabezado y el pie del informe no dejan espacio en la página.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>No fue posible grabar el archivo %1.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar a impressão em %1.</source>
        <translation>No fue posible iniciar la impresión en %1.</translation>
    </message>
</context>
<context>
    <name>report::ScreenViewer</name>
    <message>
        <source>Nenhuma página</source>
        <translation>Ninguna página</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>Página %1</source>
        <translation>Página %1</translation>
    </message>
</context>
<context>
    <name>statements::items</name>
    <message>
        <source>Conta Contábil</source>
        <translation>Cuenta Contable</translation>
    </message>
    <message>
        <source>Empenho</source>
        <translation>Compromiso</translation>
    </message>
</context>
<context>
    <name>statements::records</name>
    <message>
        <source>Aberto</source>
        <translation>Abierto</translation>
    </message>
    <message>
        <source>Divergente</source>
        <translation>Divergente</translation>
    </message>
    <message>
        <source>Conciliado</source>
        <translation>Conciliado</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Automático</source>
        <translation>Automático</translation>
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
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
</context>
<context>
    <name>windows::ExtratoBancarioReports</name>
    <message>
        <source>Banco:</source>
        <translation>Banco:</translation>
    </message>
    <message>
        <source>Agência:</source>
        <translation>Agencia:</translation>
    </message>
    <message>
        <source>Conta:</source>
        <translation>Cuenta:</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Lançamento</source>
        <translation>Movimientos</translation>
    </message>
    <message>
        <source>Total Débito</source>
        <translation>Total Débito</translation>
    </message>
    <message>
        <source>Total Crédito</source>
        <translation>Total Crédito</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Data Criação</source>
        <translation>Fecha Creación</translation>
    </message>
    <message>
        <source>Usuário Criação</source>
        <translation>Usuario Creación</translation>
    </message>
    <message>
        <source>Dt.</source>
        <translation>Fch.</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Fecha:</translation>
    </message>
    <message>
        <source>Conta Corrente:</source>
        <translation>Cuenta Corriente:</translation>
    </message>
    <message>
        <source>Situação:</source>
        <translation>Situación:</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Cuenta Contable</translation>
    </message>
    <message>
        <source>Objeto</source>
        <translation>Objeto</translation>
    </message>
    <message>
        <source>Usuário: </source>
        <translation>Usuario: </translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Página:</translation>
    </message>
    <message>
        <source>Listagem Lançamento de Extrato Bancário</source>
        <translation>Listado de Registros de Extracto Bancario</translation>
    </message>
    <message>
        <source>Conferência Extrato Bancário</source>
        <translation>Conferencia de Extracto Bancario</translation>
    </message>
</context>
<context>
    <name>windows::MovimentoExtratoModel</name>
    <message>
        <source>Histórico</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
</context>
<context>
    <name>windows::RB_Inconsistencias</name>
    <message>
        <source>Relatório de Inconsistências</source>
        <translation>Informe de inconsistencias</translation>
    </message>
    <message>
        <source>Usuário: %1</source>
        <translation>Usuario: %1</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Solução</source>
        <translation>Solución</translation>
    </message>
    <message>
        <source>Tipo:</source>
        <translation>Tipo:</translation>
    </message>
    <message>
        <source>Número de inconsistências encontradas: </source>
        <translation>Número de inconsistencias encontradas: </translation>
    </message>
    <message>
        <source>%1 pela correspondência &quot;%2&quot; (%3%)</source>
        <translation>%1 por la correspondencia &quot;%2&quot; (%3%)</translation>
    </message>
    <message>
        <source>Sugestões: %1</source>
        <translation>Sugerencias: %1</translation>
    </message>
    <message>
        <source>%1 pela descrição &quot;%2&quot; (%3%)</source>
        <translation>%1 por la descripción &quot;%2&quot; (%3%)</translation>
    </message>
</context>
<context>
    <name>windows::TF_Cadastro</name>
    <message>
        <source>Sim</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Agências</source>
        <translation>Agencias</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Nome do Banco</source>
        <translation>Nombre del Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Dígito</source>
        <translation>Dígito</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Contas Correntes</source>
        <translation>Cuentas Corrientes</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Nome da Agência</source>
        <translation>Nombre de la Agencia</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Ativa</source>
        <translation>Activa</translation>
    </message>
    <message>
        <source>Número da Conta</source>
        <translation>Número de Cuenta</translation>
    </message>
    <message>
        <source>Correspondências de Histórico</source>
        <translation>Correspondencias de Historial</translation>
    </message>
    <message>
        <source>Texto do Banco</source>
        <translation>Texto del Banco</translation>
    </message>
    <message>
        <source>Busca</source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Crédito</translation>
    </message>
    <message>
        <source>Histórico de Crédito</source>
        <translation>Historial de Crédito</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Débito</translation>
    </message>
    <message>
        <source>Histórico de Débito</source>
        <translation>Historial de Débito</translation>
    </message>
    <message>
        <source>Você não tem permissão para incluir em %1. Nada foi gravado.</source>
        <translation>Usted no tiene permiso para incluir en %1. No se grabó nada.</translation>
    </message>
</context>
<context>
    <name>windows::TF_CadastroDetalhe</name>
    <message>
        <source>Pesquisar (F3)</source>
        <translation>Buscar (F3)</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Razón Social</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
</context>
<context>
    <name>windows::TF_ExtratoBancario</name>
    <message>
        <source>Lançamento de Extrato Bancário</source>
        <translation>Registro de extracto bancario</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Cuenta Corriente</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Pesquisar conta corrente (F3)</source>
        <translation>Buscar cuenta corriente (F3)</translation>
    </message>
    <message>
        <source>I&amp;mportar</source>
        <translation>I&amp;mportar</translation>
    </message>
    <message>
        <source>Importar Extrato Bancário</source>
        <translation>Importar Extracto Bancario</translation>
    </message>
    <message>
        <source>&amp;Desfazer Conciliação</source>
        <translation>&amp;Deshacer Conciliación</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Modificar</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Lançamentos</source>
        <translation>Movimientos</translation>
    </message>
    <message>
        <source>Total Débito</source>
        <translation>Total Débito</translation>
    </message>
    <message>
        <source>Total Crédito</source>
        <translation>Total Crédito</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Data Criação</source>
        <translation>Fecha Creación</translation>
    </message>
    <message>
        <source>Usuário Criação</source>
        <translation>Usuario Creación</translation>
    </message>
    <message>
        <source>Dt Conciliação</source>
        <translation>Fecha Conciliación</translation>
    </message>
    <message>
        <source>Usuário Conciliação</source>
        <translation>Usuario Conciliación</translation>
    </message>
    <message>
        <source>Desfazer I&amp;mportar</source>
        <translation>Deshacer I&amp;mportar</translation>
    </message>
    <message>
        <source>Conta não encontrada! Por favor, verifique!</source>
        <translation>¡Cuenta no encontrada! ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Conta não encontrada ou não pertence a esta empresa! Por favor, verifique!</source>
        <translation>¡Cuenta no encontrada o no pertenece a esta empresa! ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Det&amp;alhes</source>
        <translation>Det&amp;alles</translation>
    </message>
    <message>
        <source>Deseja desfazer a importação do arquivo de extrato bancário do dia : </source>
        <translation>¿Desea deshacer la importación del archivo de extracto bancario del día : </translation>
    </message>
    <message>
        <source>Exclusão do extrato bancário concluído! </source>
        <translation>¡Eliminación del extracto bancario concluida! </translation>
    </message>
    <message>
        <source>Deseja desfazer a conciliação?</source>
        <translation>¿Desea deshacer la conciliación?</translation>
    </message>
    <message>
        <source>Número Conta</source>
        <translation>Número de Cuenta</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Importar e&amp;xtrato...</source>
        <translation>Importar e&amp;xtracto...</translation>
    </message>
    <message>
        <source>&amp;Cadastros</source>
        <translation>&amp;Registros</translation>
    </message>
    <message>
        <source>&amp;Agências...</source>
        <translation>&amp;Agencias...</translation>
    </message>
    <message>
        <source>&amp;Contas Correntes...</source>
        <translation>&amp;Cuentas Corrientes...</translation>
    </message>
    <message>
        <source>C&amp;orrespondências de Histórico...</source>
        <translation>C&amp;orrespondencias de Historial...</translation>
    </message>
</context>
<context>
    <name>windows::TF_ExtratoBancarioDetalhe</name>
    <message>
        <source>Pesquisar (F3)</source>
        <translation>Buscar (F3)</translation>
    </message>
    <message>
        <source>Detalhes Lançamento de Extrato Bancário</source>
        <translation>Detalles Registro de Extracto Bancario</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Cuenta Corriente</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Aberto</source>
        <translation>Abierto</translation>
    </message>
    <message>
        <source>Conciliado</source>
        <translation>Conciliado</translation>
    </message>
    <message>
        <source>Divergente</source>
        <translation>Divergente</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Agregar</translation>
    </message>
    <message>
        <source>Inclui itens de Critério</source>
        <translation>Incluye ítems</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modificar</translation>
    </message>
    <message>
        <source>Altera item de Critério</source>
        <translation>Modifica ítem</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Exclui item de Critério</source>
        <translation>Elimina ítem</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Obj. Custo</source>
        <translation>Obj. Costo</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Não existe nenhum registro para ser excluído!</source>
        <translation>¡No existe ningún registro para eliminar!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>Valor &quot;%1&quot; não reconhecido. Digite os centavos após a vírgula e, se quiser, os milhares separados por ponto: 1.000,50 ou 1000,50.</source>
        <translation>Importe &quot;%1&quot; no reconocido. Escriba los centavos después de la coma y, si lo desea, los miles separados por punto: 1.000,50 o 1000,50.</translation>
    </message>
</context>
<context>
    <name>windows::TF_ExtratoBancarioImportacaoExtrato</name>
    <message>
        <source>Importação de Extrato</source>
        <translation>Importación de extracto</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Grabar</translation>
    </message>
    <message>
        <source>Gravar</source>
        <translation>Grabar</translation>
    </message>
    <message>
        <source>&amp;Inconsistências</source>
        <translation>&amp;Inconsistencias</translation>
    </message>
    <message>
        <source>Relatório de Inconsistências</source>
        <translation>Informe de inconsistencias</translation>
    </message>
    <message>
        <source>Alterar</source>
        <translation>Modificar</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Cuenta Corriente</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Lançamentos</source>
        <translation>Movimientos</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Crédito</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Débito</translation>
    </message>
    <message>
        <source>Totais</source>
        <translation>Totales</translation>
    </message>
    <message>
        <source>Extrato Importado com Inconsistências! Por favor verifique!</source>
        <translation>¡Extracto importado con inconsistencias! ¡Por favor verifique!</translation>
    </message>
    <message>
        <source>Extrato Importado com Sucesso!</source>
        <translation>¡Extracto importado con éxito!</translation>
    </message>
    <message>
        <source>Gravando</source>
        <translation>Grabando</translation>
    </message>
    <message>
        <source>Não existe Inconsistências</source>
        <translation>No existen inconsistencias</translation>
    </message>
    <message>
        <source>Deseja realmente sair sem gravar o extrato importado?</source>
        <translation>¿Desea realmente salir sin grabar el extracto importado?</translation>
    </message>
    <message>
        <source>Lembrar esta correspondência para os próximos arquivos</source>
        <translation>Recordar esta correspondencia para los próximos archivos</translation>
    </message>
    <message>
        <source>conta %1 em %2</source>
        <translation>cuenta %1 el %2</translation>
    </message>
    <message>
        <source>conta %1</source>
        <translation>cuenta %1</translation>
    </message>
    <message>
        <source>Saldo confere (%1): inicial %2 + créditos %3 − débitos %4 = saldo final %5.</source>
        <translation>El saldo cuadra (%1): inicial %2 + créditos %3 − débitos %4 = saldo final %5.</translation>
    </message>
    <message>
        <source>Saldo não confere (%1): esperado %2 (inicial %3 + créditos %4 − débitos %5), saldo final do arquivo %6, diferença %7.</source>
        <translation>El saldo no cuadra (%1): esperado %2 (inicial %3 + créditos %4 − débitos %5), saldo final del archivo %6, diferencia %7.</translation>
    </message>
    <message>
        <source>Totais do arquivo: créditos %1, débitos %2.</source>
        <translation>Totales del archivo: créditos %1, débitos %2.</translation>
    </message>
    <message>
        <source>o trailer do lote não traz os totais</source>
        <translation>el registro final del lote no trae los totales</translation>
    </message>
    <message>
        <source>o lote não tem trailer</source>
        <translation>el lote no tiene registro final</translation>
    </message>
    <message>
        <source>o OFX não traz saldo inicial</source>
        <translation>el OFX no trae saldo inicial</translation>
    </message>
    <message>
        <source>o arquivo não traz saldo final</source>
        <translation>el archivo no trae saldo final</translation>
    </message>
    <message>
        <source>saldo ou valor ilegível</source>
        <translation>saldo o valor ilegible</translation>
    </message>
    <message>
        <source>Saldo não conferido (%1): %2.</source>
        <translation>Saldo no verificado (%1): %2.</translation>
    </message>
    <message>
        <source>Esperado %1, saldo final do arquivo %2.</source>
        <translation>Esperado %1, saldo final del archivo %2.</translation>
    </message>
    <message>
        <source>Saldo final %1, créditos %2, débitos %3: saldo inicial implícito %4.</source>
        <translation>Saldo final %1, créditos %2, débitos %3: saldo inicial implícito %4.</translation>
    </message>
    <message>
        <source>… e mais %1 lote(s) que não conferem ou não foram conferidos.</source>
        <translation>… y %1 lote(s) más que no cuadran o no se verificaron.</translation>
    </message>
    <message>
        <source>Saldo confere em %1 lote(s) do arquivo.</source>
        <translation>El saldo cuadra en %1 lote(s) del archivo.</translation>
    </message>
    <message>
        <source>Saldo não conferido: o arquivo não traz saldos.</source>
        <translation>Saldo no verificado: el archivo no trae saldos.</translation>
    </message>
    <message>
        <source>%1 (já importado)</source>
        <translation>%1 (ya importado)</translation>
    </message>
    <message>
        <source>&amp;Cadastrar</source>
        <translation>&amp;Registrar</translation>
    </message>
    <message>
        <source>Cadastrar a agência, a conta ou a correspondência que a inconsistência pede</source>
        <translation>Registrar la agencia, la cuenta o la correspondencia que pide la inconsistencia</translation>
    </message>
    <message>
        <source>Texto igual</source>
        <translation>Texto igual</translation>
    </message>
    <message>
        <source>Começa com</source>
        <translation>Comienza con</translation>
    </message>
    <message>
        <source>Sugestões (Ctrl+Enter aceita a primeira)</source>
        <translation>Sugerencias (Ctrl+Enter acepta la primera)</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Confiança</source>
        <translation>Confianza</translation>
    </message>
    <message>
        <source>Correspondência</source>
        <translation>Correspondencia</translation>
    </message>
    <message>
        <source>Aceitar a sugestão</source>
        <translation>Aceptar la sugerencia</translation>
    </message>
    <message>
        <source>cobre %1 linha(s) sem histórico deste arquivo</source>
        <translation>cubre %1 línea(s) sin historial de este archivo</translation>
    </message>
    <message>
        <source>%1 (começa com)</source>
        <translation>%1 (comienza con)</translation>
    </message>
    <message>
        <source>%1 (banco %2)</source>
        <translation>%1 (banco %2)</translation>
    </message>
    <message>
        <source>Informe o começo do histórico que a correspondência deve lembrar.</source>
        <translation>Informe el comienzo del historial que la correspondencia debe recordar.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é o começo do histórico &quot;%2&quot; desta linha. Nada foi gravado.</source>
        <translation>&quot;%1&quot; no es el comienzo del historial &quot;%2&quot; de esta línea. No se grabó nada.</translation>
    </message>
    <message>
        <source>a descrição do histórico</source>
        <translation>la descripción del histórico</translation>
    </message>
</context>
<context>
    <name>windows::TF_ExtratoBancarioImportacoes</name>
    <message>
        <source>Padrão Febraban</source>
        <translation>Estándar Febraban</translation>
    </message>
    <message>
        <source>Importações de Extrato Bancário</source>
        <translation>Importaciones de Extracto Bancario</translation>
    </message>
    <message>
        <source>&amp;Salvar arquivo original...</source>
        <translation>&amp;Guardar archivo original...</translation>
    </message>
    <message>
        <source>Grava no disco o arquivo importado, byte a byte</source>
        <translation>Graba en el disco el archivo importado, byte a byte</translation>
    </message>
    <message>
        <source>&amp;Desfazer importação do arquivo</source>
        <translation>&amp;Deshacer importación del archivo</translation>
    </message>
    <message>
        <source>Exclui os extratos desta importação que não estão conciliados</source>
        <translation>Elimina los extractos de esta importación que no están conciliados</translation>
    </message>
    <message>
        <source>Extratos da importação</source>
        <translation>Extractos de la importación</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Data Inicial</source>
        <translation>Fecha Inicial</translation>
    </message>
    <message>
        <source>Data Final</source>
        <translation>Fecha Final</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Diseño</translation>
    </message>
    <message>
        <source>Dias</source>
        <translation>Días</translation>
    </message>
    <message>
        <source>Extratos</source>
        <translation>Extractos</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Data Importação</source>
        <translation>Fecha Importación</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Lançamentos</source>
        <translation>Movimientos</translation>
    </message>
    <message>
        <source>Dt Conciliação</source>
        <translation>Fecha Conciliación</translation>
    </message>
    <message>
        <source>Usuário Conciliação</source>
        <translation>Usuario Conciliación</translation>
    </message>
    <message>
        <source>Salvar arquivo original</source>
        <translation>Guardar archivo original</translation>
    </message>
    <message>
        <source>Todos (*.*)</source>
        <translation>Todos (*.*)</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation>No fue posible grabar el archivo %1: %2</translation>
    </message>
    <message>
        <source>Arquivo gravado em %1 (%2 bytes).</source>
        <translation>Archivo grabado en %1 (%2 bytes).</translation>
    </message>
    <message>
        <source>&amp;Histórico de importações...</source>
        <translation>&amp;Historial de importaciones...</translation>
    </message>
</context>
<context>
    <name>windows::TF_ExtratoBancarioImportar</name>
    <message>
        <source>Informe o arquivo do extrato a ser importado...</source>
        <translation>Informe el archivo del extracto a importar...</translation>
    </message>
    <message>
        <source>Arquivo </source>
        <translation>Archivo </translation>
    </message>
    <message>
        <source>Layout do Arquivo</source>
        <translation>Diseño del archivo</translation>
    </message>
    <message>
        <source>Padrão Febraban</source>
        <translation>Estándar Febraban</translation>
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
        <translation>Opciones de importación</translation>
    </message>
    <message>
        <source>Toda movimentação do Arquivo</source>
        <translation>Todos los movimientos del archivo</translation>
    </message>
    <message>
        <source>Somente período</source>
        <translation>Solo el período</translation>
    </message>
    <message>
        <source>&amp;Layout TXT</source>
        <translation>&amp;Diseño TXT</translation>
    </message>
    <message>
        <source>Selecione o arquivo a ser importado</source>
        <translation>Seleccione el archivo a importar</translation>
    </message>
    <message>
        <source>Não foi possível abrir o documento %1.</source>
        <translation>No fue posible abrir el documento %1.</translation>
    </message>
    <message>
        <source>Lendo arquivo</source>
        <translation>Leyendo el archivo</translation>
    </message>
    <message>
        <source>Verificando</source>
        <translation>Verificando</translation>
    </message>
    <message>
        <source>Gravando</source>
        <translation>Grabando</translation>
    </message>
    <message>
        <source>Este arquivo parece ser %1. Importar como %1?</source>
        <translation>Este archivo parece ser %1. ¿Importar como %1?</translation>
    </message>
    <message>
        <source>(arquivo vazio)</source>
        <translation>(archivo vacío)</translation>
    </message>
    <message>
        <source>O conteúdo deste arquivo não parece ser de nenhum dos leiautes (Padrão Febraban, OFX, TXT). O leiaute escolhido é %1.
Primeira linha: %2
Importar como %1 mesmo assim?</source>
        <translation>El contenido de este archivo no parece ser de ninguno de los diseños (Estándar Febraban, OFX, TXT). El diseño elegido es %1.
Primera línea: %2
¿Importar como %1 de todos modos?</translation>
    </message>
    <message>
        <source>Arquivos Texto (*.ret)</source>
        <translation>Archivos de texto (*.ret)</translation>
    </message>
    <message>
        <source>Arquivos Texto (*.txt)</source>
        <translation>Archivos de texto (*.txt)</translation>
    </message>
    <message>
        <source>Arquivos OFX (*.ofx)</source>
        <translation>Archivos OFX (*.ofx)</translation>
    </message>
    <message>
        <source>Todos (*.*)</source>
        <translation>Todos (*.*)</translation>
    </message>
    <message>
        <source>Somente dias ainda não importados</source>
        <translation>Solo días aún no importados</translation>
    </message>
    <message>
        <source>Pula os dias cujo extrato importado tem exatamente os lançamentos do arquivo; um dia que difere é mostrado como inconsistência.</source>
        <translation>Omite los días cuyo extracto importado tiene exactamente los movimientos del archivo; un día que difiere se muestra como inconsistencia.</translation>
    </message>
    <message>
        <source>O arquivo é da conta %1. Importar nessa conta?</source>
        <translation>El archivo es de la cuenta %1. ¿Importar en esa cuenta?</translation>
    </message>
    <message>
        <source>Arquivos pendentes da pasta de entrada</source>
        <translation>Archivos pendientes de la carpeta de entrada</translation>
    </message>
    <message>
        <source>Pasta de entrada </source>
        <translation>Carpeta de entrada </translation>
    </message>
    <message>
        <source>A pasta que o orvik-import --inbox importa: os arquivos com inconsistências ficam em pendentes/ até serem corrigidos e gravados aqui.</source>
        <translation>La carpeta que importa orvik-import --inbox: los archivos con inconsistencias quedan en pendentes/ hasta que se corrigen y se graban aquí.</translation>
    </message>
    <message>
        <source>Um clique escolhe o arquivo; um clique duplo o importa.</source>
        <translation>Un clic elige el archivo; un doble clic lo importa.</translation>
    </message>
    <message>
        <source>Inconsistências: %1</source>
        <translation>Inconsistencias: %1</translation>
    </message>
    <message>
        <source>Selecione a pasta de entrada dos arquivos do banco</source>
        <translation>Seleccione la carpeta de entrada de los archivos del banco</translation>
    </message>
</context>
<context>
    <name>windows::TF_ExtratoBancarioRelatorio</name>
    <message>
        <source>Imprime Extrato Bancário</source>
        <translation>Imprimir Extracto Bancario</translation>
    </message>
    <message>
        <source>Listagem</source>
        <translation>Listado</translation>
    </message>
    <message>
        <source>Conferência</source>
        <translation>Conferencia</translation>
    </message>
</context>
</TS>
