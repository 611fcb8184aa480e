#!/usr/bin/env python3
"""Benchmark (not a test): cold start of the real window, launch to the book's cover drawn.

Starts Xvfb with openbox, then launches the executable RUNS times, each with empty data and cache
folders (nothing kept from an earlier start), and samples the window's pixels every few milliseconds
until the cover's leather fills its part of the window. Reports, per run and as median/min/max:
  mapped   the window titled "Vellamore" is on screen
  cover    the cover is drawn (the measure the goal is about: median under 1000 ms)
and, from the shell's debug lines (G_MESSAGES_DEBUG=vellamore, the page's "[start]" marks among them),
where the time went: each line's time since the launch (GLib stamps the lines as the shell receives them).

  bench/window/cold-start.py [EXECUTABLE...]   env RUNS (default 5); EXECUTABLE defaults to build/shell/vellamore
  env STORE_SAVES=N starts each run on a store of N saved games (about 28 KB each; 360 make the 10 MB of a
  store near the web view's 5 MiB quota) instead of none: the breakdown's "storage guarded" line is the
  shell's check and backup of it.
Given several executables (a before and an after), it runs them in turn, run by run, so that both see
the same machine, and prints each one's figures and the ratio of the medians.
Needs Xvfb and openbox (the window tests' packages); reads pixels through libX11 directly.
"""
import ctypes
import ctypes.util
import datetime
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, 'e2e', 'window'))
from screen_colours import classify  # noqa: E402  the window tests' colour classes (the cover's leather)
EXECUTABLES = sys.argv[1:] or [os.path.join(ROOT, 'build', 'shell', 'vellamore')]
RUNS = int(os.environ.get('RUNS', '5'))
STORE_SAVES = int(os.environ.get('STORE_SAVES', '0'))
TIMEOUT = 30.0
SAMPLE_STEP = 10  # every 10th pixel of every 10th row: a sample costs the machine little
COVER_SHARE = 0.07  # the cover's leather covers well over this share of the window once drawn

x11 = ctypes.CDLL(ctypes.util.find_library('X11'))


class XImage(ctypes.Structure):
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int),
                ('format', ctypes.c_int), ('data', ctypes.POINTER(ctypes.c_char)),
                ('byte_order', ctypes.c_int), ('bitmap_unit', ctypes.c_int),
                ('bitmap_bit_order', ctypes.c_int), ('bitmap_pad', ctypes.c_int), ('depth', ctypes.c_int),
                ('bytes_per_line', ctypes.c_int), ('bits_per_pixel', ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [('x', ctypes.c_int), ('y', ctypes.c_int), ('width', ctypes.c_int), ('height', ctypes.c_int),
                ('border_width', ctypes.c_int), ('depth', ctypes.c_int), ('visual', ctypes.c_void_p),
                ('root', ctypes.c_ulong), ('class', ctypes.c_int), ('bit_gravity', ctypes.c_int),
                ('win_gravity', ctypes.c_int), ('backing_store', ctypes.c_int),
                ('backing_planes', ctypes.c_ulong), ('backing_pixel', ctypes.c_ulong),
                ('save_under', ctypes.c_int), ('colormaps_installed', ctypes.c_ulong),
                ('map_installed', ctypes.c_int), ('map_state', ctypes.c_int),
                ('all_event_masks', ctypes.c_long), ('your_event_mask', ctypes.c_long),
                ('do_not_propagate_mask', ctypes.c_long), ('override_redirect', ctypes.c_int),
                ('screen', ctypes.c_void_p)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
ZPIXMAP = 2
ALL_PLANES = 0xffffffff
IS_VIEWABLE = 2


def windows_named(display, window, name, found):
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x11.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                          ctypes.byref(count)):
        return
    for i in range(count.value):
        child = children[i]
        title = ctypes.c_char_p()
        if x11.XFetchName(display, child, ctypes.byref(title)) and title.value is not None:
            if title.value == name:
                found.append(child)
            x11.XFree(title)
        windows_named(display, child, name, found)
    if children:
        x11.XFree(children)


def viewable_window(display):
    found = []
    windows_named(display, x11.XDefaultRootWindow(display), b'Vellamore', found)
    for window in found:
        attributes = XWindowAttributes()
        if x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)) and \
                attributes.map_state == IS_VIEWABLE and attributes.width > 100:
            return window, attributes.width, attributes.height
    return None


def census(display, window, width, height):
    """The share of sampled pixels that show the cover's leather."""
    image = x11.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, ZPIXMAP)
    if not image:
        return 0.0
    try:
        line = image.contents.bytes_per_line
        data = ctypes.string_at(image.contents.data, line * height)
    finally:
        x11.XDestroyImage(image)
    leather = total = 0
    for y in range(0, height, SAMPLE_STEP):
        row = data[y * line:y * line + width * 4]
        for b, g, r in zip(row[0::4 * SAMPLE_STEP], row[1::4 * SAMPLE_STEP], row[2::4 * SAMPLE_STEP]):
            total += 1
            if classify(r, g, b) == 'leather':
                leather += 1
    return leather / total


def start_display(work):
    # A display number of its own, well above the ones window tests and sessions take from :0 upward.
    for number in range(100 + os.getpid() % 100, 300):
        if os.path.exists('/tmp/.X%d-lock' % number):
            continue
        xvfb = subprocess.Popen(['Xvfb', ':%d' % number, '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists('/tmp/.X11-unix/X%d' % number) or xvfb.poll() is not None:
                break
            time.sleep(0.05)
        if xvfb.poll() is None:
            break
    os.environ['DISPLAY'] = ':%d' % number
    openbox = subprocess.Popen(['openbox'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    return [xvfb, openbox]


def make_store(work):
    """The store every run starts on (None for an empty data folder), made once."""
    if STORE_SAVES <= 0:
        return None
    store = os.path.join(work, 'store.localstorage')
    subprocess.run([sys.executable, os.path.join(ROOT, 'e2e', 'window', 'local_storage.py'), 'saves', store,
                    str(STORE_SAVES)], check=True)
    print('store of %d saved games: %.1f MB' % (STORE_SAVES, os.path.getsize(store) / 1e6), flush=True)
    return store


def one_run(display, work, run, executable, store):
    env = dict(os.environ, G_MESSAGES_DEBUG='vellamore')
    for name in ('DATA', 'CACHE', 'CONFIG'):
        env['XDG_%s_HOME' % name] = os.path.join(work, 'run%d' % run, name.lower())
    log_path = os.path.join(work, 'run%d.log' % run)
    shutil.rmtree(os.path.join(work, 'run%d' % run), ignore_errors=True)
    if store:
        folder = os.path.join(env['XDG_DATA_HOME'], 'vellamore', 'localstorage')
        os.makedirs(folder)
        shutil.copyfile(store, os.path.join(folder, 'vellamore_app_0.localstorage'))
    with open(log_path, 'w') as log:
        started = time.monotonic()
        launched = datetime.datetime.now()
        shell = subprocess.Popen([executable], env=env, stdout=log, stderr=subprocess.STDOUT)
        marks = {}
        try:
            found = None
            while time.monotonic() - started < TIMEOUT and 'cover' not in marks:
                now = time.monotonic() - started
                if found is None:
                    found = viewable_window(display)
                    if found:
                        marks['mapped'] = now
                else:
                    if census(display, *found) > COVER_SHARE:
                        marks['cover'] = now
                time.sleep(0.01)
        finally:
            shell.terminate()
            shell.wait()
    with open(log_path) as log:
        lines = log.read().splitlines()
    return {k: v * 1000 for k, v in marks.items()}, lines, launched


# The shell's lines worth a place in the breakdown: the page's marks and the first of each other kind.
DEBUG_LINE = re.compile(r'vellamore-DEBUG: (\d\d):(\d\d):(\d\d)\.(\d{3}): (.*)')


def event_name(text):
    match = re.match(r'console\.debug: \[start\] (.*?): [0-9.]+ ms', text)
    if match:
        return 'page: ' + match.group(1)
    match = re.match(r'served vellamore://app/([^?:]*)', text)
    if match:
        return 'served ' + (match.group(1) or '/')
    if text.startswith('storage guarded'):
        return 'storage guarded'
    if text.startswith('page loaded'):
        return 'page loaded'
    return text if len(text) < 40 else None


def breakdown(lines, launched):
    """Each of the shell's debug lines as (name, ms since the launch); the first of each name."""
    events, page_marks = {}, {}
    for line in lines:
        match = DEBUG_LINE.search(line)
        if not match:
            continue
        h, m, s, ms, text = match.groups()
        at = launched.replace(hour=int(h), minute=int(m), second=int(s), microsecond=int(ms) * 1000)
        if at < launched - datetime.timedelta(hours=12):
            at += datetime.timedelta(days=1)
        at = (at - launched).total_seconds() * 1000
        name = event_name(text)
        mark = re.search(r'\[start\] .*?: ([0-9.]+) ms', text)
        if mark:
            page_marks.setdefault(name, (at, float(mark.group(1))))
        elif name and name not in events:
            events[name] = at
    # A page's line reaches the shell late when either side is busy: its own time since the navigation
    # began is exact, and the navigation began no later than the earliest line's arrival less that time.
    if page_marks:
        navigation = min(arrived - since for arrived, since in page_marks.values())
        events['page: navigation began'] = navigation
        for name, (arrived, since) in page_marks.items():
            events[name] = navigation + since
    return events.items()


def summary(results, name):
    values = [r[name] for r in results if name in r]
    if not values:
        return '%s: none' % name
    return '%s: median %.0f ms, min %.0f, max %.0f (n=%d)' % (name, statistics.median(values), min(values),
                                                             max(values), len(values))


def main():
    for executable in EXECUTABLES:
        if not os.path.exists(executable):
            sys.exit('no executable at %s: build it first (cmake --build build --target vellamore)' % executable)
    work = tempfile.mkdtemp(prefix='vellamore-cold-start-')
    processes = start_display(work)
    x11.XSetErrorHandler(ERROR_HANDLER)
    display = x11.XOpenDisplay(os.environ['DISPLAY'].encode())
    if not display:
        sys.exit('cannot open the display %s (did its Xvfb stop?)' % os.environ['DISPLAY'])
    store = make_store(work)
    results = {e: [] for e in EXECUTABLES}
    page_marks = {e: {} for e in EXECUTABLES}
    try:
        for run in range(RUNS):
            for executable in EXECUTABLES:
                marks, lines, launched = one_run(display, work, run, executable, store)
                results[executable].append(marks)
                for name, at in list(breakdown(lines, launched)) + list(marks.items()):
                    page_marks[executable].setdefault(name, []).append(at)
                print('run %d %s: %s' % (run + 1, executable, ', '.join(
                    '%s %.0f ms' % (k, marks[k]) for k in ('mapped', 'cover') if k in marks) or 'no window'),
                      flush=True)
                if 'cover' not in marks:
                    print('  no cover within %.0f s; the shell said:\n    %s' % (TIMEOUT, '\n    '.join(lines[-20:])))
    finally:
        for process in processes:
            process.terminate()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)

    for executable in EXECUTABLES:
        print('== %s' % executable)
        print('launch to ' + summary(results[executable], 'cover') + '  (goal: median under 1000 ms)')
        print('launch to ' + summary(results[executable], 'mapped'))
        if page_marks[executable]:
            print('breakdown (median of the runs, ms since the launch):')
            for name, values in sorted(page_marks[executable].items(), key=lambda item: statistics.median(item[1])):
                print('  %-44s %7.0f  (n=%d)' % (name, statistics.median(values), len(values)))
    if len(EXECUTABLES) > 1:
        covers = [[r['cover'] for r in results[e] if 'cover' in r] for e in EXECUTABLES]
        if all(covers):
            base = statistics.median(covers[0])
            for executable, values in zip(EXECUTABLES[1:], covers[1:]):
                print('cover, median of %s / median of %s: %.2f' % (executable, EXECUTABLES[0],
                                                                   statistics.median(values) / base))


if __name__ == '__main__':
    main()
