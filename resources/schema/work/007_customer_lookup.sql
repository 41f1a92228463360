-- w顧客参照: the matches of the customer lookup's last search (code, name
-- and first address line), in the order found; written and read only by the
-- customer lookup library, which empties it before every search.
CREATE TABLE "w顧客参照" (
    "code"   INTEGER,
    "顧客名" TEXT COLLATE NOCASE,
    "住所1"  TEXT COLLATE NOCASE
);
