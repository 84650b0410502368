-- Tables of the club's database: content that ships filled and is only read, and the
-- player's own rows, which the local services fill. Every player table is keyed by user_id.
PRAGMA user_version = 1;

CREATE TABLE item (
    item_id INTEGER PRIMARY KEY,
    item_alias TEXT NOT NULL UNIQUE,
    item_type TEXT NOT NULL CHECK (item_type IN ('acc', 'shi', 'pan', 'sho')),
    item_name TEXT NOT NULL,
    item_price INTEGER DEFAULT 0,
    item_palette TEXT,
    item_state TEXT NOT NULL DEFAULT 'V' CHECK (length(item_state) = 1),
    item_starter INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE avatar (
    avatar_id INTEGER PRIMARY KEY,
    avatar_type VARCHAR(300) NOT NULL,
    avatar_alias VARCHAR(300) NOT NULL,
    avatar_palette TEXT
);

CREATE TABLE achievements (
    achievement_id INTEGER PRIMARY KEY,
    achievement_title TEXT NOT NULL,
    achievement_desc TEXT NOT NULL DEFAULT '',
    achievement_stars INTEGER NOT NULL DEFAULT 0,
    achievement_itens TEXT
);

CREATE TABLE cake_data (
    id INTEGER PRIMARY KEY,
    type TEXT NOT NULL,
    data TEXT NOT NULL,
    enabled TEXT NOT NULL DEFAULT 'Y'
);

CREATE TABLE manicure_data (
    id INTEGER PRIMARY KEY,
    type TEXT NOT NULL,
    data TEXT NOT NULL,
    enabled TEXT NOT NULL DEFAULT 'Y'
);

CREATE TABLE user (
    user_id INTEGER PRIMARY KEY,
    user_login TEXT NOT NULL,
    user_password TEXT NOT NULL DEFAULT '',
    user_name TEXT NOT NULL,
    user_stars INTEGER NOT NULL DEFAULT 0,
    user_points INTEGER NOT NULL DEFAULT 0,
    user_age TEXT,
    user_email TEXT NOT NULL DEFAULT '',
    user_validate_code TEXT NOT NULL DEFAULT ''
);

CREATE TABLE useritens (
    userItens_id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL,
    item_id INTEGER NOT NULL,
    buyed INTEGER NOT NULL DEFAULT 0,
    equiped INTEGER NOT NULL DEFAULT 0,
    color TEXT
);
CREATE INDEX useritens_user ON useritens (user_id, item_id);
CREATE INDEX useritens_worn ON useritens (user_id, item_id, equiped);

CREATE TABLE useravatar (
    userAvatar_id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL,
    avatar_id INTEGER NOT NULL,
    color TEXT
);
CREATE INDEX useravatar_user ON useravatar (user_id);

CREATE TABLE userphotos (
    userPhotos_id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL,
    userPhotos_TS INTEGER,
    userPhotos_name TEXT,
    userPhotos_game TEXT,
    userPhotos_fileName TEXT
);
CREATE INDEX userphotos_user ON userphotos (user_id);

CREATE TABLE usermakeup (
    userMakeup_id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL,
    usermakeup_data TEXT
);
CREATE INDEX usermakeup_user ON usermakeup (user_id);

CREATE TABLE usermanicure (
    userManicure_id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL,
    manicure_data TEXT
);
CREATE INDEX usermanicure_user ON usermanicure (user_id);

CREATE TABLE usertutorial (
    userTutorial_id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL,
    tutorial_stage INTEGER
);
CREATE INDEX usertutorial_user ON usertutorial (user_id);

CREATE TABLE userachievements (
    userAchievements_id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL,
    achievement_id INTEGER NOT NULL
);
CREATE INDEX userachievements_user ON userachievements (user_id);
CREATE INDEX userachievements_owned ON userachievements (user_id, achievement_id);
