#!/usr/bin/python3
"""The converter page against the native converter on a large CSV file:
    bench_page.py PAGE.html ORTULA_CLI [LINES]
A German spreadsheet export of LINES points (default 1,000,000) is converted
by the page in headless Chromium, opened from file://, and by the native
converter with one thread; prints both times, their ratio, and the longest
pause of the page's main thread during the conversion (a 20 ms timer's
largest gap), which says whether the page stayed responsive."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import headless_chromium  # noqa: E402

page_source, cli = (os.path.abspath(a) for a in sys.argv[1:3])
lines = int(sys.argv[3]) if len(sys.argv) > 3 else 1000000
work = tempfile.mkdtemp(prefix="ortula-page-bench-")
page = os.path.join(work, "index.html")
shutil.copyfile(page_source, page)
csv_path = os.path.join(work, "punkte.csv")
with open(csv_path, "w", newline="") as f:
    f.write("Punkt;Rechtswert;Hochwert\r\n")
    for i in range(lines):
        f.write("P%d;%s;%s\r\n" % (i, ("%.3f" % (3400000 + (i * 7919) % 200000 + 0.125)).replace(".", ","),
                                   ("%.3f" % (5300000 + (i * 104729) % 700000 + 0.5)).replace(".", ",")))
args = ["trans", "--from", "EPSG:31467", "--to", "EPSG:25832", "--id-column", "--columns", "Rechtswert,Hochwert"]
best_native = float("inf")
for _ in range(3):
    start = time.perf_counter()
    native = subprocess.run([cli] + args + ["--threads", "1", csv_path], capture_output=True)
    best_native = min(best_native, time.perf_counter() - start)

options = headless_chromium.options(os.path.join(work, "profile"))
driver = headless_chromium.driver(options)
try:
    driver.get("file://" + page)
    wait = WebDriverWait(driver, 600, poll_frequency=0.05)
    wait.until(lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "true")
    driver.find_element(By.ID, "file").send_keys(csv_path)
    driver.find_element(By.ID, "id-column").click()
    driver.find_element(By.ID, "columns").send_keys("Rechtswert,Hochwert\t")
    time.sleep(1)
    driver.execute_script("""
        window.__gaps = {max: 0, last: performance.now(), converting: 0};
        setInterval(() => { const now = performance.now();
          window.__gaps.max = Math.max(window.__gaps.max, now - window.__gaps.last); window.__gaps.last = now; }, 20);
        const out = document.getElementById('output');
        new MutationObserver(() => { if (out.dataset.state === 'done') window.__done = performance.now(); })
          .observe(out, {attributes: true});
        document.getElementById('convert').addEventListener('click', () => { window.__start = performance.now(); window.__gaps.max = 0; window.__gaps.last = performance.now(); }, true);
    """)
    driver.find_element(By.ID, "convert").click()
    wait.until(lambda d: d.find_element(By.ID, "output").get_attribute("data-state") == "done")
    seconds = driver.execute_script("return (window.__done - window.__start) / 1000")
    gap = driver.execute_script("return window.__gaps.max")
    same = driver.execute_script("return document.getElementById('output').textContent.length") == len(native.stdout.decode())
finally:
    driver.quit()
    shutil.rmtree(work, ignore_errors=True)
print("%d lines: native converter, one thread %.2f s; the page %.2f s (%.2f x); longest main-thread pause %.0f ms; same length %s"
      % (lines, best_native, seconds, seconds / best_native, gap, same))
