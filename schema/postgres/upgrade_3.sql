-- Version 3: the import history. Whoever may work on the statements may
-- work on the history: the new tables and sequence get the grants the
-- statement table has.
DO $$
DECLARE
    g record;
BEGIN
    FOR g IN
        SELECT grantee, privilege_type
          FROM information_schema.role_table_grants
         WHERE table_schema = 'orvik_fin' AND table_name = 'extrato_bancario'
           AND grantee <> current_user
           AND privilege_type IN ('SELECT', 'INSERT', 'UPDATE', 'DELETE')
    LOOP
        EXECUTE format('GRANT %s ON orvik_fin.importacao_extrato, orvik_fin.importacao_extrato_bancario TO %I',
                       g.privilege_type, g.grantee);
        IF g.privilege_type = 'INSERT' THEN
            EXECUTE format('GRANT USAGE, SELECT, UPDATE ON SEQUENCE orvik_fin.sq_importacao_extrato TO %I', g.grantee);
        END IF;
    END LOOP;
END;
$$;
