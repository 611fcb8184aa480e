#!/usr/bin/env python3
"""Reads and writes the web view's local storage of the shell's origin, while the shell is not running.

usage: local_storage.py find DATA_DIR        prints the storage database of the origin
       local_storage.py get DB KEY           prints the stored text (exit 1 when absent)
       local_storage.py set DB KEY TEXT      stores the text
The web view keeps each origin's items in an SQLite table ItemTable(key, value), values as UTF-16LE.
"""
import glob
import os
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
    db = sqlite3.connect(sys.argv[2])
    try:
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


if __name__ == '__main__':
    sys.exit(main())
