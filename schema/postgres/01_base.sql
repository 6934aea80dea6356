-- Schemas, the DUAL table and the common functions that every SQL text of the
-- module may use on both backends (SQLite registers the same names in C++).
-- They live in public so that they are called without a schema prefix.

CREATE SCHEMA orvik;
CREATE SCHEMA orvik_fin;
CREATE SCHEMA orvik_fis;
CREATE SCHEMA orvik_ger;

CREATE TABLE public.dual (dummy varchar(1) NOT NULL);
INSERT INTO public.dual VALUES ('X');

-- Seconds added to the server clock: lets a deployment (or a test) make the
-- database clock differ from the workstation's.
CREATE TABLE orvik.ajuste_relogio (
    id       integer NOT NULL DEFAULT 1 CONSTRAINT pk_ajuste_relogio PRIMARY KEY
                     CONSTRAINT ck_ajuste_relogio_um CHECK (id = 1),
    segundos integer NOT NULL DEFAULT 0
);

-- Server date and time, whole seconds.
CREATE FUNCTION public.sysdate() RETURNS timestamp(0)
LANGUAGE sql VOLATILE AS $$
    SELECT date_trunc('second', clock_timestamp()::timestamp)
           + make_interval(secs => COALESCE((SELECT segundos FROM orvik.ajuste_relogio WHERE id = 1), 0))
$$;

-- The session's database user, upper case.
CREATE FUNCTION public.db_user() RETURNS varchar
LANGUAGE sql STABLE AS $$ SELECT upper(session_user::text)::varchar $$;

-- TRUNC of a date or date-time: the day. Overloads for each date type so a
-- typed argument never meets the numeric trunc().
CREATE FUNCTION public.trunc(d date) RETURNS date
LANGUAGE sql IMMUTABLE AS $$ SELECT d $$;
CREATE FUNCTION public.trunc(d timestamp) RETURNS date
LANGUAGE sql IMMUTABLE AS $$ SELECT d::date $$;
CREATE FUNCTION public.trunc(d timestamptz) RETURNS date
LANGUAGE sql STABLE AS $$ SELECT d::date $$;

-- TO_DATE is the built-in one (a date). A date and time from text:
CREATE FUNCTION public.to_datetime(t text, fmt text) RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$ SELECT to_timestamp(t, fmt)::timestamp(0) $$;

-- Day arithmetic keeping the argument's kind.
CREATE FUNCTION public.add_days(d date, n integer) RETURNS date
LANGUAGE sql IMMUTABLE AS $$ SELECT d + n $$;
CREATE FUNCTION public.add_days(d timestamp, n integer) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT (d + make_interval(days => n))::timestamp(0) $$;
