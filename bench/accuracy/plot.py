#!/usr/bin/python3
"""Draws the accuracy figures from the CSV files ortula_accuracy writes.

    plot.py DATA_DIR OUT_DIR

Writes projection.png, datum-<case>.png and distance.png into OUT_DIR.
Needs only Debian's python3-matplotlib and python3-numpy.
"""
import csv
import math
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

DPI = 110

GRIDS = {
    "gk3": "Gauss-Krüger 3° strip, Bessel",
    "utm": "UTM zone 32, WGS 84",
}

# Datum cases drawn as maps; the rest appear only in the tables.
DATUM_MAPS = ["dhdn_beta2007", "dhdn_7p", "mgi", "wgs84_etrs89", "pulkovo"]

# A few places, for orientation on the maps (longitude, latitude).
PLACES_BY_COUNTRY = {"Germany": range(0, 10), "Austria": range(10, 17)}
PLACES = {
    # Germany
    "Hamburg": (9.99, 53.55),
    "Berlin": (13.40, 52.52),
    "Köln": (6.96, 50.94),
    "Frankfurt": (8.68, 50.11),
    "Leipzig": (12.37, 51.34),
    "Dresden": (13.74, 51.05),
    "Rostock": (12.10, 54.09),
    "München": (11.58, 48.14),
    "Stuttgart": (9.18, 48.78),
    "Hannover": (9.73, 52.37),
    # Austria
    "Wien": (16.37, 48.21),
    "Graz": (15.44, 47.07),
    "Linz": (14.29, 48.31),
    "Salzburg": (13.05, 47.81),
    "Innsbruck": (11.40, 47.27),
    "Klagenfurt": (14.31, 46.62),
    "Bregenz": (9.75, 47.50),
}


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def projection(data_dir, out_dir):
    rows = read_csv(os.path.join(data_dir, "projection.csv"))
    fig, axes = plt.subplots(1, 2, figsize=(11, 5.2), sharey=True)
    quantities = [
        ("forward", "forward (geographic → grid)", "tab:blue"),
        ("inverse", "inverse (grid → geographic)", "tab:orange"),
        ("geo_round_trip", "round trip geographic → grid → geographic", "tab:green"),
    ]
    for ax, (grid, title) in zip(axes, GRIDS.items()):
        sel = [r for r in rows if r["grid"] == grid]
        dlon = np.array([float(r["dlon"]) for r in sel])
        offsets = np.unique(dlon)
        for key, label, colour in quantities:
            values = np.array([float(r[key]) for r in sel]) * 1000.0  # mm
            top = np.full(offsets.shape, np.nan)
            for i, d in enumerate(offsets):
                v = values[(dlon == d) & np.isfinite(values)]
                if v.size:
                    top[i] = v.max()
            ax.plot(offsets, top, color=colour, lw=1.8, label=label)
        for n, (limit, reach) in enumerate(((0.1, 1.5), (2.0, 3.0))):
            ax.plot([0, reach, reach], [limit, limit, 1e-2], color="black", lw=0.9, ls="--",
                    label="forward envelope: 0.1 mm within 1.5°, 2 mm within 3°"
                    if n == 0 else None)
        ax.axvline(6.0, color="grey", lw=0.6, ls=":")
        last = offsets[np.isfinite(top)].max()
        ax.annotate("500 km: the easting\nleaves the strip", (last, top[np.isfinite(top)][-1]),
                    xytext=(last - 2.2, 2e3), fontsize=8,
                    arrowprops=dict(arrowstyle="->", lw=0.7))
        ax.set_yscale("log")
        ax.set_ylim(1e-2, 1e4)
        ax.set_xlim(0, offsets.max())
        ax.set_xlabel("longitude difference from the central meridian (°)")
        ax.set_title(title, fontsize=11)
        ax.grid(True, which="major", alpha=0.3)
        top_axis = ax.secondary_xaxis(
            "top",
            functions=(lambda d: d * 111.32 * math.cos(math.radians(50)),
                       lambda km: km / (111.32 * math.cos(math.radians(50)))))
        top_axis.set_xlabel("km east of the central meridian at 50° N", fontsize=9)
    axes[0].set_ylabel("error on the ground (mm), log scale")
    handles, labels = axes[0].get_legend_handles_labels()
    fig.legend(handles, labels, loc="lower center", ncol=2, fontsize=9, frameon=False)
    fig.suptitle("5th-order Gauss-Krüger series against GeographicLib's exact transverse "
                 "Mercator: largest error over latitudes 45°–56°",
                 fontsize=11)
    fig.tight_layout(rect=(0, 0.1, 1, 1))
    fig.savefig(os.path.join(out_dir, "projection.png"), dpi=DPI)
    plt.close(fig)


def datum(data_dir, out_dir):
    rows = read_csv(os.path.join(data_dir, "datum.csv"))
    cases = {r["case"]: r for r in read_csv(os.path.join(data_dir, "datum_cases.csv"))}
    outlines = {}
    for r in read_csv(os.path.join(data_dir, "outlines.csv")):
        outlines.setdefault(r["country"], []).append((float(r["lon"]), float(r["lat"])))
    written = []
    for case in DATUM_MAPS:
        if case not in cases:
            continue
        meta = cases[case]
        sel = [r for r in rows if r["case"] == case]
        lon = np.array([float(r["lon"]) for r in sel])
        lat = np.array([float(r["lat"]) for r in sel])
        de = np.array([float(r["d_east"]) for r in sel])
        dn = np.array([float(r["d_north"]) for r in sel])
        outside = np.array([r["inside"] != "1" for r in sel])
        de[outside] = np.nan
        dn[outside] = np.nan
        mag = np.hypot(de, dn)
        lons, lats = np.unique(lon), np.unique(lat)
        grid = np.full((lats.size, lons.size), np.nan)
        gx = np.full_like(grid, np.nan)
        gy = np.full_like(grid, np.nan)
        ix = np.searchsorted(lons, lon)
        iy = np.searchsorted(lats, lat)
        grid[iy, ix], gx[iy, ix], gy[iy, ix] = mag, de, dn

        big = np.nanmax(mag) >= 0.1
        scale, unit = (1.0, "m") if big else (1000.0, "mm")
        width = lons.max() - lons.min()
        height = lats.max() - lats.min()
        mid = math.cos(math.radians(0.5 * (lats.max() + lats.min())))
        fig_w = 8.2
        fig_h = min(9.5, max(4.2, fig_w * 0.8 * height / (width * mid) + 1.2))
        fig, ax = plt.subplots(figsize=(fig_w, fig_h))
        mesh = ax.pcolormesh(lons, lats, grid * scale, shading="nearest", cmap="viridis")
        cbar = fig.colorbar(mesh, ax=ax, shrink=0.85, pad=0.02)
        cbar.set_label(f"|ortula − PROJ| ({unit})")
        # Arrows: the direction of ortula's result seen from PROJ's.
        step = max(1, int(round(lons.size / 16)))
        qs = (slice(step // 2, None, step), slice(step // 2, None, step))
        qx, qy = np.meshgrid(lons, lats)
        arrows = ax.quiver(qx[qs], qy[qs], gx[qs] / mid, gy[qs], color="white", alpha=0.9,
                           width=0.0025, angles="xy", pivot="mid")
        typical = float(np.nanmedian(mag))
        key = 1.0
        if typical > 0:
            decade = 10 ** math.floor(math.log10(typical))
            key = max(m * decade for m in (1, 2, 5) if m * decade <= typical)
        ax.quiverkey(arrows, 0.04, 0.025, key,
                     f"arrows: where ortula's point lies, seen from PROJ's; this one is {fmt(key)}",
                     labelpos="E", coordinates="figure", color="black",
                     fontproperties={"size": 8})
        border = np.array(outlines[meta["country"]])
        ax.plot(border[:, 0], border[:, 1], color="black", lw=0.8)
        places = list(PLACES.items())
        for name, (x, y) in (places[i] for i in PLACES_BY_COUNTRY[meta["country"]]):
            if lons.min() <= x <= lons.max() and lats.min() <= y <= lats.max():
                ax.plot(x, y, "o", ms=3.5, color="red", mec="black", mew=0.5)
                ax.annotate(name, (x, y), xytext=(3, 3), textcoords="offset points",
                            fontsize=8, color="black",
                            bbox=dict(boxstyle="round,pad=0.15", fc="white", alpha=0.7, lw=0))
        ax.set_aspect(1.0 / mid)
        ax.set_xlabel("longitude (°), source datum")
        ax.set_ylabel("latitude (°)")
        inside = mag[np.isfinite(mag)]
        rms = math.sqrt(float(np.mean(inside ** 2)))
        ax.set_title(f"{meta['label']}: ortula against PROJ {meta['operation']}\n"
                     f"rms {fmt(rms)}, max {fmt(np.nanmax(mag))}, "
                     f"{inside.size} points (EPSG accuracy {float(meta['accuracy']):g} m)",
                     fontsize=10)
        fig.tight_layout(rect=(0, 0.03, 1, 1))
        name = f"datum-{case.replace('_', '-')}.png"
        fig.savefig(os.path.join(out_dir, name), dpi=DPI)
        plt.close(fig)
        written.append(name)
    return written


def fmt(metres):
    return f"{metres:.2f} m" if metres >= 0.1 else f"{metres * 1000:.3g} mm"


def distance(data_dir, out_dir):
    rows = read_csv(os.path.join(data_dir, "distance.csv"))
    lat1 = np.array([float(r["lat1"]) for r in rows])
    azi = np.array([float(r["azimuth"]) for r in rows])
    s = np.array([float(r["distance"]) for r in rows])
    rel = np.array([float(r["relative_error"]) for r in rows]) * 100.0

    fig, (left, right) = plt.subplots(1, 2, figsize=(11.5, 4.6))
    lengths = np.unique(s)
    for target, colour in ((1e3, "tab:blue"), (1e5, "tab:orange"), (1e6, "tab:green"),
                           (5e6, "tab:red")):
        length = lengths[np.argmin(np.abs(np.log(lengths / target)))]
        m = (lat1 == 50.0) & (s == length)
        order = np.argsort(azi[m])
        left.plot(azi[m][order], rel[m][order], color=colour, lw=1.5,
                  label=f"{length / 1000:,.0f} km")
    left.axhline(0, color="black", lw=0.6)
    left.set_xlim(0, 360)
    left.set_xticks(range(0, 361, 45))
    left.set_xlabel("azimuth at the first point (°)")
    left.set_ylabel("(distanz − geodesic) / geodesic (%)")
    left.set_title("by direction, lines from 50° N", fontsize=10.5)
    left.legend(fontsize=8.5, title="line length", title_fontsize=8.5)
    left.grid(True, alpha=0.3)

    for lat, colour in ((45.0, "tab:purple"), (50.0, "tab:blue"), (55.0, "tab:cyan")):
        m = lat1 == lat
        top = [rel[m & (s == length)].max() for length in lengths]
        bottom = [rel[m & (s == length)].min() for length in lengths]
        right.fill_between(lengths / 1000, bottom, top, color=colour, alpha=0.25, lw=0)
        right.plot(lengths / 1000, top, color=colour, lw=1.2, label=f"from {lat:g}° N")
        right.plot(lengths / 1000, bottom, color=colour, lw=1.2)
    for limit in (-0.5, 0.5):
        right.axhline(limit, color="black", lw=0.9, ls="--")
    right.axvline(1000, color="grey", lw=0.6, ls=":")
    right.set_xscale("log")
    right.set_xlabel("line length (km), log scale")
    right.set_ylabel("relative error (%)")
    right.set_title("range over all azimuths, by length", fontsize=10.5)
    right.legend(fontsize=8.5, loc="lower left")
    right.grid(True, alpha=0.3)

    fig.suptitle("distanz on WGS 84 against GeographicLib's geodesic", fontsize=11)
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, "distance.png"), dpi=DPI)
    plt.close(fig)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    data_dir, out_dir = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    projection(data_dir, out_dir)
    maps = datum(data_dir, out_dir)
    distance(data_dir, out_dir)
    print("wrote", ", ".join(["projection.png", *maps, "distance.png"]), "to", out_dir)


if __name__ == "__main__":
    main()
