-- Server routines. An Oracle name SCHEMA.PACKAGE.ROUTINE is written
-- schema__package__routine (lower case, each dot made two underscores) and
-- lives in public, so one SQL text calls it on both backends. Procedures are
-- functions returning void, called with SELECT.
--
-- Every name is written with its schema: the default search path puts the
-- creator's own schema first, and a creator named orvik would otherwise put
-- the routines in schema orvik, out of every other role's path. CREATE OR
-- REPLACE lets the version 2 upgrade run this script again.

-- Session start: drop the private rows of sessions that are gone (and any
-- left by an earlier session that had this process id).
CREATE OR REPLACE FUNCTION public.orvik__inicia_sessao() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM orvik.orvik_session_dados d
     WHERE d.sessao = pg_backend_pid()
        OR NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = d.sessao);
    DELETE FROM orvik.clausula_in_dados d
     WHERE d.sessao = pg_backend_pid()
        OR NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = d.sessao);
    DELETE FROM orvik_fin.temp_extrato_bancario_dados d
     WHERE d.sessao = pg_backend_pid()
        OR NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = d.sessao);
    DELETE FROM orvik_fin.temp_erro_extrato_bancario_dados d
     WHERE d.sessao = pg_backend_pid()
        OR NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = d.sessao);
    DELETE FROM orvik_fis.inconsistencia_contabilizacao_dados d
     WHERE d.sessao = pg_backend_pid()
        OR NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = d.sessao);
    DELETE FROM orvik_fis.inconsistencia_pendente_dados d
     WHERE d.sessao = pg_backend_pid()
        OR NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = d.sessao);
END;
$$;

------------------------------------------------------------------ ORVIK.PKG_ORVIK

-- The session's current company, null until one is set.
CREATE OR REPLACE FUNCTION public.orvik__pkg_orvik__get_empresa() RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('orvik.empresa', true), '')::integer
$$;

CREATE OR REPLACE FUNCTION public.orvik__pkg_orvik__set_empresa(p_empresa numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('orvik.empresa', COALESCE(trunc(p_empresa)::text, ''), false);
END;
$$;

CREATE OR REPLACE FUNCTION public.orvik__pkg_orvik__get_no_insert() RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT no_insert FROM orvik.permissao_usuario WHERE usuario = public.db_user()
$$;

CREATE OR REPLACE FUNCTION public.orvik__pkg_orvik__get_no_update() RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT no_update FROM orvik.permissao_usuario WHERE usuario = public.db_user()
$$;

CREATE OR REPLACE FUNCTION public.orvik__pkg_orvik__get_no_delete() RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT no_delete FROM orvik.permissao_usuario WHERE usuario = public.db_user()
$$;

------------------------------------------------------------------ ORVIK

-- Language, date and number formats of the session: dates are read day first.
CREATE OR REPLACE FUNCTION public.orvik__set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', false);
END;
$$;

CREATE OR REPLACE FUNCTION public.orvik__permissao_empresa(p_empresa numeric) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM orvik.permissao_usuario_empresa
                              WHERE usuario = public.db_user()
                                AND codigo_empresa = p_empresa
                                AND permitido = 0)
                THEN 0 ELSE 1 END
$$;

CREATE OR REPLACE FUNCTION public.orvik__so_numero(p_texto text) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
    SELECT regexp_replace(p_texto, '[^0-9]', '', 'g')::varchar
$$;

CREATE OR REPLACE FUNCTION public.orvik__pkg_erro__mensagem_erro(p_texto text) RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(
        (SELECT m.mensagem FROM orvik.mensagem_erro m
          WHERE strpos(upper(p_texto), upper(m.padrao)) > 0
          ORDER BY m.prioridade, m.id_mensagem_erro
          LIMIT 1),
        p_texto)::varchar
$$;

------------------------------------------------------------------ ORVIK_FIN

-- Deletes a statement and its items; a reconciled one is refused. An id that
-- no longer exists is not an error: the statement is gone either way.
CREATE OR REPLACE FUNCTION public.orvik_fin__pkg_extrato_bancario__exclui_extrato_bancario(p_id numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_situacao varchar(1);
    v_data     date;
BEGIN
    SELECT situacao, data_movimento INTO v_situacao, v_data
      FROM orvik_fin.extrato_bancario WHERE id_extrato_bancario = p_id
       FOR UPDATE;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    IF v_situacao = 'C' THEN
        RAISE EXCEPTION 'O extrato bancário do dia % está conciliado e não pode ser excluído. Desfaça a conciliação antes.',
            to_char(v_data, 'DD/MM/YYYY');
    END IF;
    DELETE FROM orvik_fin.extrato_bancario_item WHERE id_extrato_bancario = p_id;
    DELETE FROM orvik_fin.extrato_bancario WHERE id_extrato_bancario = p_id;
END;
$$;

-- Back to open: situation "A", reconciliation date and user cleared, and the
-- bank movements generated from the items forgotten.
CREATE OR REPLACE FUNCTION public.orvik_fin__pkg_extrato_bancario_item__desfazer_conciliacao(p_id numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_situacao varchar(1);
BEGIN
    SELECT situacao INTO v_situacao
      FROM orvik_fin.extrato_bancario WHERE id_extrato_bancario = p_id
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Extrato bancário % não encontrado.', p_id;
    END IF;
    IF v_situacao NOT IN ('C', 'D') THEN
        RAISE EXCEPTION 'O extrato bancário não está conciliado: não há conciliação a desfazer.';
    END IF;
    UPDATE orvik_fin.extrato_bancario_item SET id_movimento_gerado = NULL
     WHERE id_extrato_bancario = p_id;
    UPDATE orvik_fin.extrato_bancario
       SET situacao = 'A', data_conciliacao = NULL, usuario_conciliacao = NULL
     WHERE id_extrato_bancario = p_id;
END;
$$;

-- Balance of the account before the day: its opening balance plus credits
-- minus debits of the items of its earlier statements.
CREATE OR REPLACE FUNCTION public.orvik_fin__saldo_anterior(p_conta numeric, p_dia date) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT saldo_inicial FROM orvik_fin.conta_corrente
                      WHERE sequencial_conta_corrente = p_conta), 0)
         + COALESCE((SELECT sum(CASE es.tipo WHEN 'C' THEN it.valor WHEN 'D' THEN -it.valor ELSE 0 END)
                       FROM orvik_fin.extrato_bancario ex
                       JOIN orvik_fin.extrato_bancario_item it ON it.id_extrato_bancario = ex.id_extrato_bancario
                       JOIN orvik_fin.especie_movimento es ON es.codigo_especie_movimento = it.codigo_especie_movimento
                      WHERE ex.sequencial_conta_corrente = p_conta
                        AND ex.data_movimento < p_dia), 0)
$$;

-- Amount of the day still to clear: items of the day's statements whose
-- species clears later, credits positive and debits negative.
CREATE OR REPLACE FUNCTION public.orvik_fin__pkg_saldo_conta__valor_nao_compensado(p_conta numeric, p_dia date) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(sum(CASE es.tipo WHEN 'C' THEN it.valor WHEN 'D' THEN -it.valor ELSE 0 END), 0)
      FROM orvik_fin.extrato_bancario ex
      JOIN orvik_fin.extrato_bancario_item it ON it.id_extrato_bancario = ex.id_extrato_bancario
      JOIN orvik_fin.especie_movimento es ON es.codigo_especie_movimento = it.codigo_especie_movimento
     WHERE ex.sequencial_conta_corrente = p_conta
       AND ex.data_movimento = p_dia
       AND es.compensacao = 1
$$;

------------------------------------------------------------------ ORVIK_FIS

CREATE OR REPLACE FUNCTION public.orvik_fis__pkg_conta_contabil__possui_filhos(p_conta numeric) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM orvik_fis.conta_contabil
                              WHERE codigo_conta_contabil_pai = p_conta)
                THEN 1 ELSE 0 END
$$;

CREATE OR REPLACE FUNCTION public.orvik_fis__pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO orvik_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM orvik_fis.inconsistencia_pendente;
END;
$$;

CREATE OR REPLACE FUNCTION public.orvik_fis__pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM orvik_fis.inconsistencia_pendente;
END;
$$;
