#!/usr/bin/python3
"""The converter page in headless Chromium, opened from disk (file://).

    web/test_page.py PAGE.html ORTULA_CLI ARTIFACT_DIR

Types a point, uploads a German spreadsheet export (semicolons, decimal
commas, a header row, CR LF), converts it, and compares the page's result
and the downloaded file with what the native converter writes for the same
file and options, byte for byte.  Checks that no request left the page's
folder, and saves a screenshot to ARTIFACT_DIR/page.png.

Needs Debian's chromium, chromium-driver and python3-selenium; no browser is
downloaded.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

import headless_chromium

page_source, cli, artifacts = (os.path.abspath(a) for a in sys.argv[1:4])
os.makedirs(artifacts, exist_ok=True)

work = tempfile.mkdtemp(prefix="ortula-page-")
site = os.path.join(work, "site")
os.makedirs(site)
page = os.path.join(site, "index.html")
shutil.copyfile(page_source, page)
downloads = os.path.join(work, "downloads")
os.makedirs(downloads)

# A German spreadsheet export: semicolons, decimal commas, a header row,
# CR LF line ends, a refused point (swapped columns) and an empty line.
rows = ["Punkt;Rechtswert;Hochwert;Bemerkung"]
for i in range(40):
    rows.append("P%03d;%s;%s;Grenzstein %d" % (i, ("%.3f" % (3477334.396 + 913.25 * i)).replace(".", ","),
                                                ("%.3f" % (5552756.974 - 517.5 * i)).replace(".", ","), i))
rows.insert(7, "P900;5552756,974;3477334,396;vertauscht")
rows.append("")
csv_bytes = ("\r\n".join(rows) + "\r\n").encode("utf-8")
csv_path = os.path.join(work, "punkte.csv")
with open(csv_path, "wb") as f:
    f.write(csv_bytes)

args = ["trans", "--from", "EPSG:31467", "--to", "EPSG:25832", "--id-column", "--columns", "Rechtswert,Hochwert"]
native = subprocess.run([cli] + args + ["punkte.csv"], cwd=work, capture_output=True)
assert native.returncode == 1, native  # one point refused
point_native = subprocess.run([cli, "trans", "--from", "EPSG:31467", "--to", "EPSG:25832"],
                              input=b"3477334.396 5552756.974\n", capture_output=True).stdout.decode().strip()

options = headless_chromium.options(os.path.join(work, "profile"), window="1280,1500")
options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                          "download.prompt_for_download": False})
driver = headless_chromium.driver(options)
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


try:
    driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    driver.get("about:blank")
    time.sleep(0.5)
    driver.get_log("performance")  # the browser's own start page, before ours
    driver.get("file://" + page)
    wait = WebDriverWait(driver, 60)
    wait.until(lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "true")

    # One point, typed.
    point = driver.find_element(By.ID, "point")
    point.clear()
    point.send_keys("3477334.396 5552756.974")
    wait.until(lambda d: d.find_element(By.ID, "point-result").text.strip() == point_native)
    point.clear()
    point.send_keys("5552756.974 3477334.396")
    wait.until(lambda d: "Error" in d.find_element(By.ID, "point-result").text)
    shown = driver.find_element(By.ID, "point-result").text
    check("ORTULA" in shown and ">" in shown, "the error shows its German catalogue text: %r" % shown)
    point.clear()
    point.send_keys("3477334.396 5552756.974")

    # Points pasted into the text field, converted without a file.
    pasted = "3477334.396 5552756.974\n3480000 5550000\n"
    driver.find_element(By.ID, "input").send_keys(pasted)
    driver.find_element(By.ID, "convert").click()
    wait.until(lambda d: d.find_element(By.ID, "output").get_attribute("data-state") == "done")
    shown = driver.execute_script("return document.getElementById('output').textContent")
    expected = subprocess.run([cli, "trans", "--from", "EPSG:31467", "--to", "EPSG:25832"],
                              input=pasted.encode(), capture_output=True).stdout.decode()
    check(shown == expected, "pasted points: %r, expected %r" % (shown, expected))

    # The file: chosen, previewed, converted.
    driver.find_element(By.ID, "file").send_keys(csv_path)
    driver.find_element(By.ID, "id-column").click()
    columns = driver.find_element(By.ID, "columns")
    columns.send_keys("Rechtswert,Hochwert")
    columns.send_keys("\t")
    wait.until(lambda d: "semicolon" in d.find_element(By.ID, "preview-notes").text)
    notes = driver.find_element(By.ID, "preview-notes").text
    check("decimal comma: yes" in notes and "header row: yes" in notes, "preview: %r" % notes)
    driver.find_element(By.ID, "convert").click()
    try:
        wait.until(lambda d: d.find_element(By.ID, "output").get_attribute("data-state") == "done")
    except Exception:
        print("status:", driver.find_element(By.ID, "status").text)
        print("console:", driver.get_log("browser"))
        raise
    shown = driver.execute_script("return document.getElementById('output').textContent")
    check(shown.encode("utf-8") == native.stdout, "the page's result is the converter's, byte for byte")
    messages = driver.execute_script(
        "return [...document.querySelectorAll('#messages li')].map(li => li.textContent)")
    expected_messages = [line[len("ortula: "):] for line in native.stderr.decode().splitlines()]
    check(messages == expected_messages, "messages %r, expected %r" % (messages, expected_messages))
    check(any("punkte.csv:8:" in m for m in messages), "the refused line is named with its number")

    download = driver.find_element(By.ID, "download")
    check(download.get_attribute("download") == "punkte-EPSG25832.csv", "download name %r" % download.get_attribute("download"))
    download.click()
    target = os.path.join(downloads, "punkte-EPSG25832.csv")
    deadline = time.time() + 30
    while not os.path.exists(target) and time.time() < deadline:
        time.sleep(0.1)
    time.sleep(0.3)
    check(os.path.exists(target), "the download arrived")
    if os.path.exists(target):
        with open(target, "rb") as f:
            check(f.read() == native.stdout, "the downloaded file is the converter's output, byte for byte")

    driver.execute_script("window.scrollTo(0, 0)")
    driver.save_screenshot(os.path.join(artifacts, "page.png"))

    # In German: the page's texts, and an error's texts.
    driver.get("file://" + page + "?lang=de")
    wait.until(lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "true")
    check(driver.find_element(By.ID, "convert").text == "Umrechnen", "German button text")
    point = driver.find_element(By.ID, "point")
    point.clear()
    point.send_keys("5552756.974 3477334.396")
    wait.until(lambda d: "Fehler" in d.find_element(By.ID, "point-result").text)

    # No request beyond the page's own folder (blob: and data: URLs are the
    # page's own memory).
    folder = "file://" + site + "/"
    outside = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message.get("method") == "Network.requestWillBeSent":
            url = message["params"]["request"]["url"]
            if not (url.startswith(folder) or url.startswith("blob:") or url.startswith("data:")):
                outside.append(url)
    check(not outside, "requests beyond the page's folder: %r" % outside)
    errors = [e for e in driver.get_log("browser") if e.get("level") == "SEVERE"]
    check(not errors, "console errors: %r" % errors)
finally:
    driver.quit()
    shutil.rmtree(work, ignore_errors=True)

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("page: point, upload, conversion, download and network checked")
