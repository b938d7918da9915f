"""Debian's Chromium, headless, for the page's test and its benchmark.

The flags keep it off the network (this machine refuses Chromium's own
connections) and away from any user profile.
"""
import os

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def options(profile, window="1280,1000"):
    """Chrome options with a new profile in folder `profile`."""
    result = webdriver.ChromeOptions()
    result.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                 "--window-size=" + window, "--lang=en-US", "--user-data-dir=" + profile):
        result.add_argument(flag)
    return result


def driver(chrome_options):
    """The WebDriver, through Debian's chromium-driver."""
    path = "/usr/bin/chromedriver"
    if not os.path.exists(path):
        path = "/usr/bin/chromium-driver"
    return webdriver.Chrome(service=Service(path), options=chrome_options)
