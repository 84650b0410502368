-- The club's content rows: the achievement ladder, the avatar parts, the wardrobe, and the
-- option lists of the cake factory and the manicure. The aliases here are the names of the
-- art that the asset libraries must draw (the library contract reads them from this file's
-- database). States: V on sale, B blocked until won, H hidden until the player has it.

INSERT INTO achievements (achievement_id, achievement_title, achievement_desc, achievement_stars) VALUES
    (2, 'AchievementAge', '', 30),
    (3, 'AchievementPoints', 'C_sapato', 20),
    (4, 'AchievementPoints', 'D_sapato', 250),
    (5, 'AchievementPoints', 'E_sapato', 500),
    (6, 'AchievementPoints', 'F_sapato', 750),
    (7, 'AchievementPoints', 'G_sapato', 1000),
    (8, 'AchievementPoints', 'H_sapato', 1250),
    (9, 'AchievementPoints', 'J_sapato', 1750),
    (10, 'AchievementPoints', 'I_sapato', 1500);

-- Palettes are written with a blank after each comma in some rows and without it in
-- others: both are valid JSON and read alike.
INSERT INTO avatar (avatar_id, avatar_type, avatar_alias, avatar_palette) VALUES
    (9, 'skin', 'pele', '["0xFAD5CB", "0xFAE1CB", "0xFABFAC", "0xCF9E81", "0x886b58"]'),
    (10, 'eyes', 'A_olho', '["0x442315", "0x6fcaec", "0x5dce52", "0xb38647"]'),
    (11, 'nose', 'A_nariz', NULL),
    (12, 'mouth', 'A_boca', NULL),
    (13, 'hair', 'A_penteado', '["0xf57236", "0xffbb17", "0xffdb5c", "0x231f1c", "0x3c3c3c", "0x371a14", "0x57271c", "0xa5533d"]'),
    (15, 'eyes', 'B_olho', '["0x442315","0x6fcaec","0x5dce52","0xb38647"]'),
    (16, 'nose', 'B_nariz', NULL),
    (17, 'nose', 'C_nariz', NULL),
    (18, 'nose', 'D_nariz', NULL),
    (19, 'nose', 'E_nariz', NULL),
    (20, 'eyes', 'C_olho', '["0x442315", "0x6fcaec", "0x5dce52", "0xb38647"]'),
    (21, 'hair', 'B_penteado', '["0xf57236", "0xffbb17", "0xffdb5c", "0x231f1c", "0x3c3c3c", "0x371a14", "0x57271c", "0xa5533d"]'),
    (22, 'hair', 'C_penteado', '["0xf57236","0xffbb17","0xffdb5c","0x231f1c","0x3c3c3c","0x371a14","0x57271c","0xa5533d"]'),
    (23, 'hair', 'D_penteado', '["0xf57236", "0xffbb17", "0xffdb5c", "0x231f1c", "0x3c3c3c", "0x371a14", "0x57271c", "0xa5533d"]'),
    (24, 'hair', 'E_penteado', '["0xf57236", "0xffbb17", "0xffdb5c", "0x231f1c", "0x3c3c3c", "0x371a14", "0x57271c", "0xa5533d"]'),
    (25, 'mouth', 'B_boca', NULL),
    (26, 'mouth', 'C_boca', NULL),
    (27, 'mouth', 'D_boca', NULL),
    (28, 'mouth', 'E_boca', NULL),
    (29, 'hair', 'F_penteado', '["0xf57236", "0xffbb17", "0xffdb5c", "0x231f1c", "0x3c3c3c", "0x371a14", "0x57271c", "0xa5533d"]'),
    (30, 'hair', 'G_penteado', '["0xf57236", "0xffbb17", "0xffdb5c", "0x231f1c", "0x3c3c3c", "0x371a14", "0x57271c", "0xa5533d"]'),
    (31, 'hair', 'H_penteado', '["0xf57236", "0xffbb17", "0xffdb5c", "0x231f1c", "0x3c3c3c", "0x371a14", "0x57271c", "0xa5533d"]'),
    (32, 'hair', 'I_penteado', '["0xf57236", "0xffbb17", "0xffdb5c", "0x231f1c", "0x3c3c3c", "0x371a14", "0x57271c", "0xa5533d"]'),
    (33, 'hair', 'J_penteado', '["0xf57236", "0xffbb17", "0xffdb5c", "0x231f1c", "0x3c3c3c", "0x371a14", "0x57271c", "0xa5533d"]');

-- The wardrobe. Starters (item_starter 1) go to every new player: the three worn pieces
-- and one spare of each slot. The ladder's prize shoes are blocked; the cheap ones are
-- free when won (owned at once), the dearer ones must still be bought after winning.
INSERT INTO item (item_id, item_alias, item_type, item_name, item_price, item_palette, item_state, item_starter) VALUES
    -- accessories
    (1, 'A_laco', 'acc', 'Laço de Fita', 0, '["0xff5fa2", "0xffd23f", "0x5bc0eb", "0x9bc53d"]', 'V', 1),
    (2, 'B_tiara', 'acc', 'Tiara Brilhante', 8, '["0xffd23f", "0xc0c0c0", "0xff5fa2"]', 'V', 0),
    (3, 'C_oculos', 'acc', 'Óculos de Sol', 12, '["0x231f1c", "0xe4572e", "0x5bc0eb"]', 'V', 0),
    (4, 'D_chapeu', 'acc', 'Chapéu de Praia', 15, '["0xf4d35e", "0xffffff", "0xee964b"]', 'V', 0),
    (5, 'E_colar', 'acc', 'Colar de Pérolas', 20, '["0xfff8f0", "0xffc6d9"]', 'V', 0),
    (6, 'F_bolsa', 'acc', 'Bolsa de Estrela', 25, '["0x9b5de5", "0xf15bb5", "0x00bbf9"]', 'B', 0),
    (7, 'G_coroa', 'acc', 'Coroa de Princesa', 0, '["0xffd23f", "0xc0c0c0"]', 'H', 0),
    -- shirts and dresses
    (10, 'A_camisa', 'shi', 'Camiseta Básica', 0, '["0xffa6ff", "0xB5D6E6", "0xffffff", "0xffd23f"]', 'V', 1),
    (11, 'B_camisa', 'shi', 'Camiseta Listrada', 0, '["0xB5D6E6", "0xff5fa2", "0x9bc53d"]', 'V', 1),
    (12, 'C_camisa', 'shi', 'Blusa de Babado', 10, '["0xff5fa2", "0xffffff", "0x5bc0eb"]', 'V', 0),
    (13, 'D_camisa', 'shi', 'Blusa de Bolinhas', 14, '["0xe4572e", "0x231f1c", "0xffd23f"]', 'V', 0),
    (14, 'E_camisa', 'shi', 'Moletom de Coração', 18, '["0x9b5de5", "0xff5fa2", "0x3c3c3c"]', 'V', 0),
    (15, 'A_vestido', 'shi', 'Vestido Florido', 16, '["0xff8fab", "0xfff3b0", "0xa0c4ff"]', 'V', 0),
    (16, 'B_vestido', 'shi', 'Vestido de Festa', 30, '["0xf15bb5", "0x9b5de5", "0xffd23f"]', 'V', 0),
    (17, 'C_vestido', 'shi', 'Vestido de Bailarina', 35, '["0xffc6d9", "0xffffff", "0xa0c4ff"]', 'B', 0),
    (18, 'D_vestido', 'shi', 'Vestido de Princesa', 0, '["0xffd23f", "0xff8fab", "0x9b5de5"]', 'H', 0),
    -- trousers and skirts
    (20, 'A_calca', 'pan', 'Calça Jeans', 0, '["0x4383e4", "0x231f1c", "0xF9683D"]', 'V', 1),
    (21, 'B_short', 'pan', 'Shortinho', 0, '["0xF9683D", "0x4383e4", "0x9bc53d"]', 'V', 1),
    (22, 'C_saia', 'pan', 'Saia Rodada', 10, '["0xff5fa2", "0xffd23f", "0x5bc0eb"]', 'V', 0),
    (23, 'D_saia', 'pan', 'Saia de Tule', 16, '["0xffc6d9", "0xa0c4ff", "0xfff3b0"]', 'V', 0),
    (24, 'E_calca', 'pan', 'Calça Colorida', 20, '["0x9bc53d", "0xe4572e", "0x9b5de5"]', 'B', 0),
    -- shoes: the starters, two on sale, and the ladder's prizes C to J
    (30, 'A_sapato', 'sho', 'Tênis Colorido', 0, '["0xBF1E67", "0x4383e4", "0xffffff"]', 'V', 1),
    (31, 'B_sapato', 'sho', 'Sandália', 0, '["0xBF1E67", "0xffd23f", "0x9bc53d"]', 'V', 1),
    (32, 'C_sapato', 'sho', 'Sapatilha de Laço', 0, '["0xff5fa2", "0xffffff", "0x5bc0eb"]', 'B', 0),
    (33, 'D_sapato', 'sho', 'Bota de Chuva', 0, '["0xffd23f", "0xe4572e", "0x4383e4"]', 'B', 0),
    (34, 'E_sapato', 'sho', 'Tênis de Estrela', 0, '["0x9b5de5", "0xf15bb5", "0x00bbf9"]', 'B', 0),
    (35, 'F_sapato', 'sho', 'Sapato de Verniz', 20, '["0x231f1c", "0xBF1E67", "0xffffff"]', 'B', 0),
    (36, 'G_sapato', 'sho', 'Bota de Cano Alto', 25, '["0x57271c", "0x231f1c", "0xffc6d9"]', 'B', 0),
    (37, 'H_sapato', 'sho', 'Sapato de Cristal', 30, '["0xa0c4ff", "0xffffff"]', 'B', 0),
    (38, 'I_sapato', 'sho', 'Sapato de Princesa', 35, '["0xffd23f", "0xff8fab"]', 'B', 0),
    (39, 'J_sapato', 'sho', 'Sapato Encantado', 40, '["0x9b5de5", "0xffd23f", "0x00bbf9"]', 'B', 0),
    (40, 'K_sapato', 'sho', 'Chinelo de Praia', 6, '["0x5bc0eb", "0xffd23f", "0xff5fa2"]', 'V', 0),
    (41, 'L_sapato', 'sho', 'Pantufa de Coelho', 12, '["0xffffff", "0xffc6d9"]', 'V', 0);

-- The cake factory's choices, in the order the factory offers them.
INSERT INTO cake_data (type, data, enabled) VALUES
    ('flavor', 'Chocolate', 'Y'), ('flavor', 'Cream', 'Y'), ('flavor', 'Strawberry', 'Y'),
    ('form', 'Heart', 'Y'), ('form', 'Star', 'Y'), ('form', 'Square', 'Y'), ('form', 'Circle', 'Y'),
    ('top', 'Black', 'Y'), ('top', 'Blue', 'Y'), ('top', 'Green', 'Y'), ('top', 'Orange', 'Y'),
    ('top', 'Pink', 'Y'), ('top', 'Purple', 'Y'), ('top', 'White', 'Y'), ('top', 'Yellow', 'Y'),
    ('ornament', 'BlackGranulado', 'Y'), ('ornament', 'BlueBall', 'Y'), ('ornament', 'Border', 'Y'),
    ('ornament', 'Candle', 'Y'), ('ornament', 'Cherry', 'Y'), ('ornament', 'Chips', 'Y'),
    ('ornament', 'CreamStrawberry', 'Y'), ('ornament', 'Granulado', 'Y'),
    ('ornament', 'GreenMerengue', 'Y'), ('ornament', 'GreenBall', 'Y'), ('ornament', 'OrangeBall', 'Y'),
    ('ornament', 'PurpleBall', 'Y'), ('ornament', 'RedMerengue', 'Y'), ('ornament', 'RedBall', 'Y'),
    ('ornament', 'RedStars', 'Y'), ('ornament', 'Strawberry', 'Y');

-- The manicure's colours (the last enabled one is the clean-nail colour; the two dark
-- greys are never wished for) and its decorations (class names of the decoration clips).
-- One row of each kind is switched off to keep the "enabled" filter honest.
INSERT INTO manicure_data (type, data, enabled) VALUES
    ('color', '0xe4002b', 'Y'), ('color', '0xff5fa2', 'Y'), ('color', '0xf15bb5', 'Y'),
    ('color', '0x9b5de5', 'Y'), ('color', '0x3a86ff', 'Y'), ('color', '0x00bbf9', 'Y'),
    ('color', '0x2ec4b6', 'Y'), ('color', '0x9bc53d', 'Y'), ('color', '0xffd23f', 'Y'),
    ('color', '0xff9f1c', 'Y'), ('color', '0xffffff', 'Y'), ('color', '0x1b1b1b', 'Y'),
    ('color', '0x4f4f4f', 'Y'), ('color', '0xc0c0c0', 'N'), ('color', '0xf6d6c8', 'Y'),
    ('decoration', 'DecorCoracao', 'Y'), ('decoration', 'DecorEstrela', 'Y'),
    ('decoration', 'DecorFlor', 'Y'), ('decoration', 'DecorBolinhas', 'Y'),
    ('decoration', 'DecorListras', 'Y'), ('decoration', 'DecorLua', 'Y'),
    ('decoration', 'DecorBorboleta', 'Y'), ('decoration', 'DecorLaco', 'Y'),
    ('decoration', 'DecorBrilho', 'Y'), ('decoration', 'DecorArcoIris', 'Y'),
    ('decoration', 'DecorDiamante', 'Y'), ('decoration', 'DecorNota', 'Y'),
    ('decoration', 'DecorMorango', 'Y'), ('decoration', 'DecorGatinho', 'Y'),
    ('decoration', 'DecorCaveira', 'N');
