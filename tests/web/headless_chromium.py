"""Headless Chromium driven by Selenium, as the page tests and bench/page_time.py start it: a new,
empty profile, none of the browser's own traffic in the background, and without its sandbox only
when run as root, where Chromium will not start with it. Users are not root.
"""
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ARGUMENTS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync"]


def start(chromium, chromedriver, capabilities=None, experimental=None, arguments=()):
    """A new browser, and the function that ends it and removes its profile. capabilities and
    experimental are ChromeDriver's, such as its logging preferences, and its mobile emulation and
    the browser's preferences; arguments are the browser's own, such as its window size."""
    profile = tempfile.mkdtemp(prefix="headless-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for argument in ARGUMENTS + list(arguments) + ["--user-data-dir=" + profile]:
        options.add_argument(argument)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    for name, value in (capabilities or {}).items():
        options.set_capability(name, value)
    for name, value in (experimental or {}).items():
        options.add_experimental_option(name, value)
    try:
        driver = webdriver.Chrome(service=Service(executable_path=chromedriver), options=options)
    except Exception:
        shutil.rmtree(profile, ignore_errors=True)
        raise

    def stop():
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)

    return driver, stop
