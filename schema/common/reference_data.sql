-- Rows every database needs, demo or not. Runs unchanged on both backends.

-- The version the scripts build: backends::kSchemaVersion.
INSERT INTO ORVIK.VERSAO_ESQUEMA (VERSAO) VALUES (3);
INSERT INTO ORVIK.AJUSTE_RELOGIO (ID, SEGUNDOS) VALUES (1, 0);
INSERT INTO ORVIK.CONFIG_ORVIK (ID, PLANO_CONTAS_UNIFICADO) VALUES (1, 0);

-- User texts for the database's raw errors. The first pattern (by priority)
-- contained in the raw text, ignoring case, gives the text; both backends'
-- wordings are listed. A raw text that matches nothing is shown as it is.
INSERT INTO ORVIK.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, PADRAO, MENSAGEM, PRIORIDADE) VALUES
 (1, 'ck_extrato_situacao', 'Situação do extrato bancário inválida. Use A (Aberto), D (Divergente) ou C (Conciliado).', 10),
 (2, 'ck_extrato_origem', 'Origem do extrato bancário inválida. Use M (Manual) ou A (Automático).', 10),
 (3, 'ck_item_origem', 'Origem do item do extrato bancário inválida. Use M (Manual) ou A (Automático).', 10),
 (4, 'ck_extrato_data_movimento', 'Data do movimento do extrato bancário inválida.', 10),
 (5, 'ck_clausula_in_um_valor', 'Cada valor da lista deve ter exatamente um tipo de dado (número, data ou texto).', 10),
 (6, 'ck_especie_movimento_tipo', 'O tipo da espécie de movimento deve ser D (Débito) ou C (Crédito).', 10),
 (20, 'update or delete on table', 'O registro não pode ser excluído ou alterado porque outros registros dependem dele.', 50),
 (21, 'insert or update on table', 'O registro informado não está cadastrado.', 50),
 (22, 'violates foreign key constraint', 'Operação recusada: o registro informado não está cadastrado ou outros registros dependem dele.', 60),
 (23, 'FOREIGN KEY constraint failed', 'Operação recusada: o registro informado não está cadastrado ou outros registros dependem dele.', 60),
 (24, 'duplicate key value', 'Registro já cadastrado.', 60),
 (25, 'UNIQUE constraint failed', 'Registro já cadastrado.', 60),
 (26, 'violates not-null constraint', 'Campo obrigatório não informado.', 60),
 (27, 'NOT NULL constraint failed', 'Campo obrigatório não informado.', 60),
 (28, 'violates check constraint', 'Valor inválido para o campo.', 70),
 (29, 'CHECK constraint failed', 'Valor inválido para o campo.', 70),
 (30, 'value too long', 'O texto informado é maior que o tamanho do campo.', 60),
 (31, 'numeric field overflow', 'O valor informado é maior que o permitido para o campo.', 60),
 (32, 'database is locked', 'O registro está em uso por outro usuário. Tente novamente em instantes.', 60),
 (33, 'deadlock detected', 'O registro está em uso por outro usuário. Tente novamente em instantes.', 60),
 (34, 'could not obtain lock', 'O registro está em uso por outro usuário. Tente novamente em instantes.', 60),
 (35, 'server closed the connection', 'A conexão com o banco de dados foi perdida. Feche o módulo e entre novamente.', 60),
 (36, 'no connection to the server', 'A conexão com o banco de dados foi perdida. Feche o módulo e entre novamente.', 60),
 (40, 'terminating connection', 'A conexão com o banco de dados foi perdida. Feche o módulo e entre novamente.', 60),
 (41, 'could not connect to server', 'Não foi possível conectar ao banco de dados. Verifique se o servidor está no ar.', 60),
 (42, 'connection to server', 'Não foi possível conectar ao banco de dados. Verifique se o servidor está no ar.', 65),
 (37, 'date/time field value out of range', 'Data inválida.', 60),
 (38, 'invalid input syntax for type date', 'Data inválida.', 60),
 (39, 'invalid input syntax for type', 'Valor inválido para o campo.', 70);
