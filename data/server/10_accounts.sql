-- The server's own tables, beside the club's: accounts (the adult's login, with the
-- password only as a crypto_pwhash text), sessions (a token only as its hash, with an
-- expiry), one-time recovery codes (a hash, valid half an hour, a few tries), and the
-- reply of every save by (player, request id), so that a save sent again changes nothing.
-- An account's id is its player's user_id.
CREATE TABLE accounts (
    account_id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    login TEXT NOT NULL,
    login_key TEXT NOT NULL UNIQUE, -- the login in lower case: one account per name
    password_hash TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    created_at TIMESTAMPTZ NOT NULL DEFAULT now()
);

CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    account_id BIGINT NOT NULL REFERENCES accounts (account_id) ON DELETE CASCADE,
    expires_at TIMESTAMPTZ NOT NULL
);
CREATE INDEX sessions_account ON sessions (account_id);

CREATE TABLE recovery_codes (
    account_id BIGINT PRIMARY KEY REFERENCES accounts (account_id) ON DELETE CASCADE,
    code_hash TEXT NOT NULL,
    expires_at TIMESTAMPTZ NOT NULL,
    tries INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE request_replies (
    user_id BIGINT NOT NULL,
    request_id TEXT NOT NULL,
    service TEXT NOT NULL,
    reply TEXT NOT NULL,
    made_at TIMESTAMPTZ NOT NULL DEFAULT now(),
    PRIMARY KEY (user_id, request_id)
);
