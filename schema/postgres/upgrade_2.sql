-- Version 2: the server routines live in public whoever created them.
-- Before it, 03_routines.sql named no schema, so a creator named after one of
-- the module's schemas (orvik, the usual role) put them in that schema, first
-- on its own search path and on nobody else's. They are dropped wherever
-- they are; 03_routines.sql, run next, creates them again in public.
DO $$
DECLARE
    routine record;
BEGIN
    FOR routine IN
        SELECT n.nspname, p.proname, pg_catalog.pg_get_function_identity_arguments(p.oid) AS arguments
          FROM pg_catalog.pg_proc p
          JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
         WHERE n.nspname IN ('orvik', 'orvik_fin', 'orvik_fis', 'orvik_ger')
           AND p.proname ~ '^orvik(_fin|_fis|_ger)?__'
    LOOP
        EXECUTE format('DROP FUNCTION %I.%I(%s)', routine.nspname, routine.proname, routine.arguments);
    END LOOP;
END;
$$;
