-- Import history: every committed import of a bank file, the file named by
-- its SHA-256 so the same bytes are recognised later whatever the file is
-- called. The file itself stays with its statements (arquivo_importado).

-- The SHA-256 of bytes as 64 lower-case hex digits (SQLite registers the
-- same function).
CREATE OR REPLACE FUNCTION public.sha256_hex(b bytea) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$ SELECT encode(sha256(b), 'hex')::varchar $$;

CREATE SEQUENCE orvik_fin.sq_importacao_extrato;

CREATE TABLE orvik_fin.importacao_extrato (
    id_importacao_extrato     bigint       NOT NULL CONSTRAINT pk_importacao_extrato PRIMARY KEY,
    sequencial_conta_corrente integer      NOT NULL
        CONSTRAINT fk_importacao_conta_corrente REFERENCES orvik_fin.conta_corrente (sequencial_conta_corrente),
    nome_arquivo              varchar(400),
    tamanho_arquivo           bigint       NOT NULL,
    sha256_arquivo            varchar(64)  NOT NULL,
    leiaute                   varchar(10),
    data_inicial              date         NOT NULL,
    data_final                date         NOT NULL,
    quantidade_dias           integer      NOT NULL,
    data_importacao           timestamp(0) NOT NULL DEFAULT sysdate(),
    usuario_importacao        varchar(60)  NOT NULL DEFAULT db_user()
);
CREATE INDEX ix_importacao_conta_arquivo ON orvik_fin.importacao_extrato (sequencial_conta_corrente, sha256_arquivo);

-- The statements an import created; a statement deleted since takes its row
-- with it, so the history always names the statements still there.
CREATE TABLE orvik_fin.importacao_extrato_bancario (
    id_extrato_bancario   bigint NOT NULL CONSTRAINT pk_importacao_extrato_bancario PRIMARY KEY
        CONSTRAINT fk_importacao_extrato_extrato REFERENCES orvik_fin.extrato_bancario (id_extrato_bancario) ON DELETE CASCADE,
    id_importacao_extrato bigint NOT NULL
        CONSTRAINT fk_importacao_extrato_importacao REFERENCES orvik_fin.importacao_extrato (id_importacao_extrato) ON DELETE CASCADE
);
CREATE INDEX ix_importacao_extrato_importacao ON orvik_fin.importacao_extrato_bancario (id_importacao_extrato);
