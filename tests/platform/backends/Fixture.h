#pragma once

#include <QString>

// A small world for the backend tests: one company with a branch, one bank,
// agency and two accounts, species of each kind, two histories and a chart
// with a parent and two leaves. Common SQL: runs on both backends.
inline QString fixtureSql()
{
    return QStringLiteral(R"SQL(
INSERT INTO ORVIK_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Empresa Teste Ltda'), (2, 'Filial Teste');
INSERT INTO ORVIK_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (1, 2);
INSERT INTO ORVIK_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'Banco Bradesco S.A.');
INSERT INTO ORVIK_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO, NOME)
    VALUES (10, 237, 1234, '5', 'Centro');
INSERT INTO ORVIK_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME,
    ATIVA, CODIGO_EMPRESA, SALDO_INICIAL)
    VALUES (100, 10, 123456, '7', 'Conta Movimento', 'S', 1, 1000.00),
           (200, 10, 654321, '0', 'Conta Outra', 'S', 1, 0);
INSERT INTO ORVIK_FIN.ESPECIE_MOVIMENTO (CODIGO_ESPECIE_MOVIMENTO, DESCRICAO, TIPO, COMPENSACAO) VALUES
    ('DEB', 'Débito', 'D', 0), ('CRE', 'Crédito', 'C', 0),
    ('CHE', 'Cheque Emitido', 'D', 1), ('CH', 'Cheque Depositado', 'C', 1);
INSERT INTO ORVIK_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, CODIGO_ESPECIE_MOVIMENTO)
    VALUES (1, 'TARIFA BANCARIA', 'DEB'), (2, 'PIX RECEBIDO', 'CRE');
INSERT INTO ORVIK_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CODIGO_EMPRESA, DESCRICAO, CODIGO_CONTA_CONTABIL_PAI)
    VALUES (30, 3, 1, 'Despesas', NULL), (31, 3101, 1, 'Tarifas', 30), (32, 3102, 1, 'Juros', 30);
)SQL");
}
