#!/usr/bin/env python3
"""Reads and writes the web view's local storage of the shell's origin, while the shell is not running.

usage: local_storage.py find DATA_DIR        prints the storage database of the origin
       local_storage.py get DB KEY           prints the stored text (exit 1 when absent)
       local_storage.py set DB KEY TEXT      stores the text
       local_storage.py saves DB N           makes the database with N saved games and the preferences
       local_storage.py digest DB [PREFIX]   prints one digest of every stored key (beginning with
                                             PREFIX) and its value
       local_storage.py count DB [PREFIX]    prints how many stored keys begin with PREFIX
       local_storage.py mangle DB            changes one letter of the item table's schema text, as
                                             the integrity check does not notice
       local_storage.py share-state DB KEY   every saved game takes the state stored under KEY (the
                                             page logs the path of each state it saves), so that
                                             each of them restores
       local_storage.py fold DB              folds the write-ahead log into the database file and
                                             removes it
The web view keeps each origin's items in an SQLite table ItemTable(key, value), values as UTF-16LE.
"""
import base64
import glob
import hashlib
import os
import random
import sqlite3
import sys


def main():
    command = sys.argv[1]
    if command == 'find':
        found = sorted(glob.glob(os.path.join(sys.argv[2], '**', '*.localstorage'), recursive=True))
        if not found:
            return 1
        print(found[0])
        return 0
    # Read-only unless writing: the digest of a database on a read-only or full disk changes nothing.
    writes = command in ('set', 'saves', 'mangle', 'share-state', 'fold')
    db = sqlite3.connect(sys.argv[2] if writes else 'file:%s?mode=ro' % sys.argv[2], uri=not writes)
    if not writes:
        try:
            db.execute('SELECT count(*) FROM sqlite_master').fetchone()
        except sqlite3.OperationalError:
            # A database in the write-ahead mode on a read-only disk, where the log's index cannot be made.
            db.close()
            db = sqlite3.connect('file:%s?immutable=1' % sys.argv[2], uri=True)
    try:
        if command == 'fold':
            # A window closed soon after its start can leave pages (the first among them) in the log,
            # where SQLite reads them first: damage done to the file alone would not be damage.
            db.execute('PRAGMA wal_checkpoint(TRUNCATE)')
            return 0
        if command == 'share-state':
            share_state(db, sys.argv[3])
            return 0
        if command == 'saves':
            make_saves(db, int(sys.argv[3]))
            return 0
        if command == 'digest':
            digest = hashlib.sha256()
            prefix = sys.argv[3] if len(sys.argv) > 3 else ''
            for key, value in db.execute('SELECT key, value FROM ItemTable ORDER BY key'):
                if not key.startswith(prefix):
                    continue
                digest.update(key.encode() + b'\0' + bytes(value) + b'\0')
            print(digest.hexdigest())
            return 0
        if command == 'count':
            prefix = sys.argv[3] if len(sys.argv) > 3 else ''
            keys = [key for (key,) in db.execute('SELECT key FROM ItemTable') if key.startswith(prefix)]
            print(len(keys))
            return 0
        if command == 'mangle':
            db.execute('PRAGMA writable_schema=ON')
            db.execute("UPDATE sqlite_master SET sql = replace(sql, 'REPLACE', 'REPLACe') WHERE name = 'ItemTable'")
            db.commit()
            return 0
        if command == 'get':
            row = db.execute('SELECT value FROM ItemTable WHERE key = ?', (sys.argv[3],)).fetchone()
            if row is None:
                return 1
            print(bytes(row[0]).decode('utf-16-le'))
            return 0
        if command == 'set':
            db.execute('INSERT INTO ItemTable (key, value) VALUES (?, ?)',
                       (sys.argv[3], sys.argv[4].encode('utf-16-le')))
            db.commit()
            return 0
    finally:
        db.close()
    return 2


def make_saves(db, count):
    """Saved games as the page writes them: a record (".lvt") and its state (".lvq", Base64) each,
    with a transcript of a few dozen turns, so the database spans many pages."""
    db.execute('CREATE TABLE IF NOT EXISTS ItemTable '
               '(key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB NOT NULL ON CONFLICT FAIL)')
    rng = random.Random(7)
    items = {'VEA_VellamoreSettings': 'PageBgColor=&23;FFF4E4CB#'}
    for n in range(count):
        name = '%08x-0000-4000-8000-%012xvea_v1_07e' % (rng.getrandbits(32), n)
        transcript = ''.join('<paragraph>&gt;north</paragraph><paragraph>Turn %d of save %d.</paragraph>'
                             % (turn, n) for turn in range(60))
        fields = [name, 'Save %d' % (n + 1), 'kept', '12/16/2026 10:%02d:00 AM' % n, 'vea_v1_07e',
                  transcript, '', 'Vellamore', 'One', '', '']
        items['VEA_VellamoreSaveFiles\\%s.lvt' % name] = '|'.join(fields)
        items['VEA_VellamoreSaveFiles\\%s.lvq' % name] = base64.b64encode(rng.randbytes(6000)).decode()
    for key, text in items.items():
        db.execute('INSERT INTO ItemTable (key, value) VALUES (?, ?)', (key, text.encode('utf-16-le')))
    db.commit()


def share_state(db, key):
    prefix = 'VEA_VellamoreSaveFiles\\'
    found = db.execute('SELECT value FROM ItemTable WHERE key = ?', (key,)).fetchone()
    if found is None:
        raise SystemExit('no saved game state is stored under %s' % key)
    records = [key[:-4] for (key,) in db.execute('SELECT key FROM ItemTable')
               if key.startswith(prefix) and key.endswith('.lvt')]
    for name in records:
        db.execute('INSERT INTO ItemTable (key, value) VALUES (?, ?)', (name + '.lvq', found[0]))
    db.commit()


if __name__ == '__main__':
    sys.exit(main())
