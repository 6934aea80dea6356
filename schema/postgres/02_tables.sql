-- Tables, keys, constraints, sequences and indexes.
--
-- Tables that belong to one database session (the import staging tables, the
-- scratch list, the host's parameter hand-off and the accounting
-- inconsistency lists) are unlogged tables keyed by the server process of the
-- session; a view under the table's own name shows, takes and deletes only the
-- rows of the calling session. orvik__inicia_sessao() removes rows of sessions
-- that no longer exist.

------------------------------------------------------------------ ORVIK

CREATE TABLE orvik.versao_esquema (
    versao    integer   NOT NULL CONSTRAINT pk_versao_esquema PRIMARY KEY,
    instalado timestamp NOT NULL DEFAULT sysdate()
);

-- The suite's configuration: one row, one column per setting.
CREATE TABLE orvik.config_orvik (
    id                     integer NOT NULL DEFAULT 1 CONSTRAINT pk_config_orvik PRIMARY KEY
                                   CONSTRAINT ck_config_orvik_um CHECK (id = 1),
    plano_contas_unificado integer NOT NULL DEFAULT 0
                                   CONSTRAINT ck_config_plano_unificado CHECK (plano_contas_unificado IN (0, 1)),
    endereco_layout_txt    varchar(400)
);

-- Permission flags of a user (GET_NO_INSERT/UPDATE/DELETE): 1 forbids, no row permits.
CREATE TABLE orvik.permissao_usuario (
    usuario   varchar(60) NOT NULL CONSTRAINT pk_permissao_usuario PRIMARY KEY,
    no_insert integer CONSTRAINT ck_permissao_no_insert CHECK (no_insert IN (0, 1)),
    no_update integer CONSTRAINT ck_permissao_no_update CHECK (no_update IN (0, 1)),
    no_delete integer CONSTRAINT ck_permissao_no_delete CHECK (no_delete IN (0, 1))
);

-- Companies a user may work with (PERMISSAO_EMPRESA): no row permits.
CREATE TABLE orvik.permissao_usuario_empresa (
    usuario        varchar(60) NOT NULL,
    codigo_empresa integer     NOT NULL,
    permitido      integer     NOT NULL DEFAULT 1
                               CONSTRAINT ck_permissao_empresa_permitido CHECK (permitido IN (0, 1)),
    CONSTRAINT pk_permissao_usuario_empresa PRIMARY KEY (usuario, codigo_empresa)
);

-- User texts for raw error messages (PKG_ERRO.MENSAGEM_ERRO): the first
-- pattern, by priority, found in the raw text (ignoring case) gives the text.
CREATE TABLE orvik.mensagem_erro (
    id_mensagem_erro integer       NOT NULL CONSTRAINT pk_mensagem_erro PRIMARY KEY,
    padrao           varchar(400)  NOT NULL,
    mensagem         varchar(2000) NOT NULL,
    prioridade       integer       NOT NULL DEFAULT 100
);

-- Names ORVIK.ORVIK_SESSION, ORVIK.CLAUSULA_IN: session-private views below.
CREATE UNLOGGED TABLE orvik.orvik_session_dados (
    sessao  integer       NOT NULL DEFAULT pg_backend_pid(),
    name    varchar(200)  NOT NULL,
    c_value varchar(4000),
    n_value numeric
);
CREATE INDEX ix_orvik_session_dados ON orvik.orvik_session_dados (sessao, name);
CREATE VIEW orvik.orvik_session AS
    SELECT name, c_value, n_value FROM orvik.orvik_session_dados WHERE sessao = pg_backend_pid();

CREATE UNLOGGED TABLE orvik.clausula_in_dados (
    sessao   integer       NOT NULL DEFAULT pg_backend_pid(),
    chave    integer       NOT NULL,
    numero   numeric,
    data     date,
    caracter varchar(4000),
    CONSTRAINT ck_clausula_in_um_valor CHECK (num_nonnulls(numero, data, caracter) = 1)
);
CREATE INDEX ix_clausula_in_dados ON orvik.clausula_in_dados (sessao, chave);
CREATE VIEW orvik.clausula_in AS
    SELECT chave, numero, data, caracter FROM orvik.clausula_in_dados WHERE sessao = pg_backend_pid();

------------------------------------------------------------------ ORVIK_FIS

CREATE TABLE orvik_fis.empresa (
    codigo_empresa integer      NOT NULL CONSTRAINT pk_empresa PRIMARY KEY,
    razao_social   varchar(120) NOT NULL,
    nome_fantasia  varchar(80),
    cnpj           varchar(18),
    logotipo       bytea
);

-- A branch (codigo_empresa_filial) that works with the accounts of codigo_empresa.
CREATE TABLE orvik_fis.filial (
    codigo_empresa        integer NOT NULL
        CONSTRAINT fk_filial_empresa REFERENCES orvik_fis.empresa (codigo_empresa),
    codigo_empresa_filial integer NOT NULL
        CONSTRAINT fk_filial_empresa_filial REFERENCES orvik_fis.empresa (codigo_empresa),
    CONSTRAINT pk_filial PRIMARY KEY (codigo_empresa, codigo_empresa_filial)
);
CREATE INDEX ix_filial_filial ON orvik_fis.filial (codigo_empresa_filial);

CREATE TABLE orvik_fis.conta_contabil (
    codigo_conta_contabil     integer      NOT NULL CONSTRAINT pk_conta_contabil PRIMARY KEY,
    conta                     integer      NOT NULL,
    codigo_empresa            integer      NOT NULL
        CONSTRAINT fk_conta_contabil_empresa REFERENCES orvik_fis.empresa (codigo_empresa),
    classificacao             varchar(30),
    descricao                 varchar(120) NOT NULL,
    codigo_conta_contabil_pai integer
        CONSTRAINT fk_conta_contabil_pai REFERENCES orvik_fis.conta_contabil (codigo_conta_contabil),
    possui_centro_custo       integer      NOT NULL DEFAULT 0
        CONSTRAINT ck_conta_contabil_centro_custo CHECK (possui_centro_custo IN (0, 1)),
    CONSTRAINT uq_conta_contabil_empresa_conta UNIQUE (codigo_empresa, conta)
);
CREATE INDEX ix_conta_contabil_conta ON orvik_fis.conta_contabil (conta);
CREATE INDEX ix_conta_contabil_pai ON orvik_fis.conta_contabil (codigo_conta_contabil_pai);

-- Inconsistencies shown by the accounting inconsistency viewer, and the
-- pending ones the accounting integration leaves for GRAVA_INCONSISTENCIA.
CREATE UNLOGGED TABLE orvik_fis.inconsistencia_contabilizacao_dados (
    sessao         integer NOT NULL DEFAULT pg_backend_pid(),
    codigo_empresa integer,
    data           date,
    chave          varchar(100),
    especie        varchar(30),
    documento      varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX ix_inconsistencia_contab_dados ON orvik_fis.inconsistencia_contabilizacao_dados (sessao);
CREATE VIEW orvik_fis.inconsistencia_contabilizacao AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM orvik_fis.inconsistencia_contabilizacao_dados WHERE sessao = pg_backend_pid();

CREATE UNLOGGED TABLE orvik_fis.inconsistencia_pendente_dados (
    sessao         integer NOT NULL DEFAULT pg_backend_pid(),
    codigo_empresa integer,
    data           date,
    chave          varchar(100),
    especie        varchar(30),
    documento      varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX ix_inconsistencia_pend_dados ON orvik_fis.inconsistencia_pendente_dados (sessao);
CREATE VIEW orvik_fis.inconsistencia_pendente AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM orvik_fis.inconsistencia_pendente_dados WHERE sessao = pg_backend_pid();

------------------------------------------------------------------ ORVIK_GER

CREATE TABLE orvik_ger.objeto_custo (
    codigo_objeto_custo integer      NOT NULL CONSTRAINT pk_objeto_custo PRIMARY KEY,
    descricao           varchar(120) NOT NULL,
    ativo               integer      NOT NULL DEFAULT 1
        CONSTRAINT ck_objeto_custo_ativo CHECK (ativo IN (0, 1))
);

-- A commitment; with the unified chart its code is the conta of an accounting account.
CREATE TABLE orvik_ger.empenho (
    codigo_empenho             integer      NOT NULL CONSTRAINT pk_empenho PRIMARY KEY,
    descricao                  varchar(120) NOT NULL,
    ativo                      integer      NOT NULL DEFAULT 1
        CONSTRAINT ck_empenho_ativo CHECK (ativo IN (0, 1)),
    tipo_empenho_financeiro    integer      NOT NULL DEFAULT 1
        CONSTRAINT ck_empenho_financeiro CHECK (tipo_empenho_financeiro IN (0, 1)),
    permite_movimento_bancario integer
        CONSTRAINT ck_empenho_movimento CHECK (permite_movimento_bancario IN (0, 1)),
    id_conta_contabil          integer
        CONSTRAINT fk_empenho_conta_contabil REFERENCES orvik_fis.conta_contabil (codigo_conta_contabil)
);
CREATE INDEX ix_empenho_conta_contabil ON orvik_ger.empenho (id_conta_contabil);

-- Cost objects allowed for a commitment (chart not unified).
CREATE TABLE orvik_ger.empenho_conta (
    codigo_empenho      integer NOT NULL
        CONSTRAINT fk_empenho_conta_empenho REFERENCES orvik_ger.empenho (codigo_empenho),
    codigo_objeto_custo integer NOT NULL
        CONSTRAINT fk_empenho_conta_objeto REFERENCES orvik_ger.objeto_custo (codigo_objeto_custo),
    CONSTRAINT pk_empenho_conta PRIMARY KEY (codigo_empenho, codigo_objeto_custo)
);

-- Apportionment table of an accounting account.
CREATE TABLE orvik_fis.conta_contabil_objeto_custo (
    codigo_conta_contabil integer NOT NULL
        CONSTRAINT fk_conta_objeto_conta REFERENCES orvik_fis.conta_contabil (codigo_conta_contabil),
    codigo_objeto_custo   integer NOT NULL
        CONSTRAINT fk_conta_objeto_objeto REFERENCES orvik_ger.objeto_custo (codigo_objeto_custo),
    percentual            numeric(7,4),
    CONSTRAINT pk_conta_contabil_objeto_custo PRIMARY KEY (codigo_conta_contabil, codigo_objeto_custo)
);
CREATE INDEX ix_conta_objeto_objeto ON orvik_fis.conta_contabil_objeto_custo (codigo_objeto_custo);

------------------------------------------------------------------ ORVIK_FIN

CREATE TABLE orvik_fin.banco (
    codigo_banco integer     NOT NULL CONSTRAINT pk_banco PRIMARY KEY,
    nome         varchar(80) NOT NULL
);

CREATE TABLE orvik_fin.agencia (
    sequencial_agencia integer     NOT NULL CONSTRAINT pk_agencia PRIMARY KEY,
    codigo_banco       integer     NOT NULL
        CONSTRAINT fk_agencia_banco REFERENCES orvik_fin.banco (codigo_banco),
    codigo_agencia     integer     NOT NULL,
    digito             varchar(2),
    nome               varchar(80) NOT NULL
);
CREATE INDEX ix_agencia_banco_codigo ON orvik_fin.agencia (codigo_banco, codigo_agencia);

CREATE TABLE orvik_fin.conta_corrente (
    sequencial_conta_corrente  integer     NOT NULL CONSTRAINT pk_conta_corrente PRIMARY KEY,
    sequencial_agencia         integer     NOT NULL
        CONSTRAINT fk_conta_corrente_agencia REFERENCES orvik_fin.agencia (sequencial_agencia),
    numero_conta               bigint      NOT NULL,
    digito                     varchar(2),
    nome                       varchar(80) NOT NULL,
    ativa                      varchar(1)  NOT NULL DEFAULT 'S'
        CONSTRAINT ck_conta_corrente_ativa CHECK (ativa IN ('S', 'N')),
    codigo_empresa             integer     NOT NULL
        CONSTRAINT fk_conta_corrente_empresa REFERENCES orvik_fis.empresa (codigo_empresa),
    formato_conta_arquivo_ofx  varchar(40),
    posicao_final_tag_memo_ofx integer
        CONSTRAINT ck_conta_corrente_memo_ofx CHECK (posicao_final_tag_memo_ofx >= 0),
    saldo_inicial              numeric(15,2) NOT NULL DEFAULT 0
);
CREATE INDEX ix_conta_corrente_agencia_numero ON orvik_fin.conta_corrente (sequencial_agencia, numero_conta);
CREATE INDEX ix_conta_corrente_numero ON orvik_fin.conta_corrente (numero_conta);
CREATE INDEX ix_conta_corrente_empresa ON orvik_fin.conta_corrente (codigo_empresa);

CREATE TABLE orvik_fin.especie_movimento (
    codigo_especie_movimento varchar(3)  NOT NULL CONSTRAINT pk_especie_movimento PRIMARY KEY,
    descricao                varchar(60) NOT NULL,
    tipo                     varchar(1)  NOT NULL
        CONSTRAINT ck_especie_movimento_tipo CHECK (tipo IN ('D', 'C')),
    compensacao              integer     NOT NULL DEFAULT 0
        CONSTRAINT ck_especie_movimento_compensacao CHECK (compensacao IN (0, 1))
);

CREATE TABLE orvik_fin.cliente (
    codigo_cliente integer      NOT NULL CONSTRAINT pk_cliente PRIMARY KEY,
    razao_social   varchar(120) NOT NULL,
    cnpj_cpf       varchar(18)
);
CREATE INDEX ix_cliente_razao_social ON orvik_fin.cliente (razao_social);

-- Bank history: what a movement is, and the defaults and permissions it
-- imposes on a statement item. Flags are 0/1.
CREATE TABLE orvik_fin.historico_bancario (
    codigo_historico_bancario    integer     NOT NULL CONSTRAINT pk_historico_bancario PRIMARY KEY,
    descricao                    varchar(80) NOT NULL,
    gerar_movimento_bancario     integer     NOT NULL DEFAULT 0
        CONSTRAINT ck_historico_gerar_movimento CHECK (gerar_movimento_bancario IN (0, 1)),
    gera_credito_indefinido      integer     NOT NULL DEFAULT 0
        CONSTRAINT ck_historico_credito_indefinido CHECK (gera_credito_indefinido IN (0, 1)),
    permite_alterar_especie      integer     NOT NULL DEFAULT 1
        CONSTRAINT ck_historico_alterar_especie CHECK (permite_alterar_especie IN (0, 1)),
    codigo_especie_movimento     varchar(3)
        CONSTRAINT fk_historico_especie REFERENCES orvik_fin.especie_movimento (codigo_especie_movimento),
    permite_alterar_empenho      integer     NOT NULL DEFAULT 1
        CONSTRAINT ck_historico_alterar_empenho CHECK (permite_alterar_empenho IN (0, 1)),
    codigo_empenho               integer
        CONSTRAINT fk_historico_empenho REFERENCES orvik_ger.empenho (codigo_empenho),
    permite_alterar_objeto_custo integer     NOT NULL DEFAULT 1
        CONSTRAINT ck_historico_alterar_objeto CHECK (permite_alterar_objeto_custo IN (0, 1)),
    codigo_objeto_custo          integer
        CONSTRAINT fk_historico_objeto_custo REFERENCES orvik_ger.objeto_custo (codigo_objeto_custo)
);

-- Maps a bank file's history text to a bank history, per bank.
CREATE TABLE orvik_fin.historico_conciliacao_extrato (
    id_historico_conciliacao      integer      NOT NULL CONSTRAINT pk_historico_conciliacao PRIMARY KEY,
    codigo_banco                  integer      NOT NULL
        CONSTRAINT fk_hist_conciliacao_banco REFERENCES orvik_fin.banco (codigo_banco),
    historico_correspondente      varchar(200),
    forma_busca_hist_bancario     integer      NOT NULL DEFAULT 0
        CONSTRAINT ck_hist_conciliacao_forma CHECK (forma_busca_hist_bancario IN (0, 1)),
    atualiza_extrato              integer
        CONSTRAINT ck_hist_conciliacao_atualiza CHECK (atualiza_extrato IN (0, 1)),
    codigo_historico_bancario     integer
        CONSTRAINT fk_hist_conciliacao_credito REFERENCES orvik_fin.historico_bancario (codigo_historico_bancario),
    codigo_historico_bancario_deb integer
        CONSTRAINT fk_hist_conciliacao_debito REFERENCES orvik_fin.historico_bancario (codigo_historico_bancario),
    CONSTRAINT uq_hist_conciliacao UNIQUE (codigo_banco, historico_correspondente, forma_busca_hist_bancario)
);
CREATE INDEX ix_hist_conciliacao_texto ON orvik_fin.historico_conciliacao_extrato (historico_correspondente);

CREATE SEQUENCE orvik_fin.sq_extrato_bancario;
CREATE SEQUENCE orvik_fin.sq_extrato_bancario_item;

-- Statement header: one account and day.
CREATE TABLE orvik_fin.extrato_bancario (
    id_extrato_bancario       bigint       NOT NULL CONSTRAINT pk_extrato_bancario PRIMARY KEY,
    sequencial_conta_corrente integer      NOT NULL
        CONSTRAINT fk_extrato_conta_corrente REFERENCES orvik_fin.conta_corrente (sequencial_conta_corrente),
    data_movimento            date         NOT NULL,
    situacao                  varchar(1)   NOT NULL DEFAULT 'A'
        CONSTRAINT ck_extrato_situacao CHECK (situacao IN ('A', 'D', 'C')),
    origem                    varchar(1)
        CONSTRAINT ck_extrato_origem CHECK (origem IN ('A', 'M')),
    data_conciliacao          timestamp(0),
    usuario_conciliacao       varchar(60),
    data_criacao              timestamp(0) NOT NULL DEFAULT sysdate(),
    usuario_criacao           varchar(60)  NOT NULL DEFAULT db_user(),
    arquivo_importado         bytea
);
CREATE INDEX ix_extrato_conta_data ON orvik_fin.extrato_bancario (sequencial_conta_corrente, data_movimento);

-- Statement item. Deleting a header deletes its items.
CREATE TABLE orvik_fin.extrato_bancario_item (
    id_extrato_bancario_item  bigint        NOT NULL CONSTRAINT pk_extrato_bancario_item PRIMARY KEY,
    id_extrato_bancario       bigint        NOT NULL
        CONSTRAINT fk_item_extrato REFERENCES orvik_fin.extrato_bancario (id_extrato_bancario) ON DELETE CASCADE,
    codigo_historico_bancario integer
        CONSTRAINT fk_item_historico REFERENCES orvik_fin.historico_bancario (codigo_historico_bancario),
    documento                 varchar(60),
    valor                     numeric(15,2) NOT NULL,
    codigo_especie_movimento  varchar(3)
        CONSTRAINT fk_item_especie REFERENCES orvik_fin.especie_movimento (codigo_especie_movimento),
    codigo_empenho            integer
        CONSTRAINT fk_item_empenho REFERENCES orvik_ger.empenho (codigo_empenho),
    codigo_objeto_custo       integer
        CONSTRAINT fk_item_objeto_custo REFERENCES orvik_ger.objeto_custo (codigo_objeto_custo),
    codigo_cliente            integer
        CONSTRAINT fk_item_cliente REFERENCES orvik_fin.cliente (codigo_cliente),
    origem                    varchar(1)
        CONSTRAINT ck_item_origem CHECK (origem IN ('A', 'M')),
    id_movimento_gerado       bigint
);
CREATE INDEX ix_item_extrato ON orvik_fin.extrato_bancario_item (id_extrato_bancario);

-- Import staging (session-private, see the top of this file).
CREATE UNLOGGED TABLE orvik_fin.temp_extrato_bancario_dados (
    sessao           integer NOT NULL DEFAULT pg_backend_pid(),
    banco            integer,
    agencia          integer,
    digito_agencia   varchar(1),
    conta            bigint,
    digito_conta     varchar(2),
    data_lancamento  date,
    valor            numeric(15,2),
    tipo             varchar(1),
    historico        varchar(400),
    numero_documento varchar(60),
    saldo_inicial    numeric(15,2),
    total_debito     numeric(15,2),
    total_credito    numeric(15,2)
);
CREATE INDEX ix_temp_extrato_dados_dia ON orvik_fin.temp_extrato_bancario_dados (sessao, data_lancamento);
CREATE VIEW orvik_fin.temp_extrato_bancario AS
    SELECT banco, agencia, digito_agencia, conta, digito_conta, data_lancamento, valor, tipo,
           historico, numero_documento, saldo_inicial, total_debito, total_credito
      FROM orvik_fin.temp_extrato_bancario_dados WHERE sessao = pg_backend_pid();

CREATE UNLOGGED TABLE orvik_fin.temp_erro_extrato_bancario_dados (
    sessao           integer NOT NULL DEFAULT pg_backend_pid(),
    erro             varchar(1000),
    solucao          varchar(1000),
    tipo             varchar(1),
    historico        varchar(400),
    numero_documento varchar(60),
    data_movimento   date
);
CREATE INDEX ix_temp_erro_dados_dia ON orvik_fin.temp_erro_extrato_bancario_dados (sessao, data_movimento, numero_documento);
CREATE VIEW orvik_fin.temp_erro_extrato_bancario AS
    SELECT erro, solucao, tipo, historico, numero_documento, data_movimento
      FROM orvik_fin.temp_erro_extrato_bancario_dados WHERE sessao = pg_backend_pid();
