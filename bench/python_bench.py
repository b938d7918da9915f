#!/usr/bin/python3
"""Speed of the Python package (a benchmark, not a test).

    ORTULA_LIBRARY=build/libortula.so.1 PYTHONPATH=python /usr/bin/python3 bench/python_bench.py [N]

Geographic DHDN -> Gauss-Krueger zone 3 (EPSG:4314 -> EPSG:31467) on N
points in Germany (default 1,000,000):

1. Transformer.transform on numpy arrays against one ortula_trans_array
   call on the same arrays (outputs allocated beforehand, no status);
2. the cost of one scalar call;
3. pyproj's Transformer.transform (Debian's python3-pyproj) on the same
   job and points, arrays and scalars.

Each figure is the best of 11 rounds (scalars: of 5 rounds of many calls),
which keeps out most of the noise of a busy machine. Prints the tables of the
package's README.
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))

import numpy as np  # noqa: E402

import ortula  # noqa: E402
from ortula import _library as clib  # noqa: E402


def best(function, rounds):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return min(times)


def per_call(function, calls, rounds=5):
    def loop():
        for _ in range(calls):
            function()
    return best(loop, rounds) / calls


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 2_000_000
    rng = np.random.default_rng(1)
    lon = rng.uniform(7.5, 10.5, n)  # zone 3, 1.5 degrees either side of 9 E
    lat = rng.uniform(47.5, 55.0, n)
    tr = ortula.Transformer(from_="EPSG:4314", to="EPSG:31467")
    rounds = 11

    x_out, y_out = np.empty(n), np.empty(n)

    def c_batch():
        clib.trans_array(tr._ctx, tr._request_address, n, lon.ctypes.data, 8, lat.ctypes.data, 8,
                         x_out.ctypes.data, 8, y_out.ctypes.data, 8, None)

    t_c = best(c_batch, rounds)
    t_py1 = best(lambda: tr.transform(lon, lat, threads=1), rounds)
    t_pyd = best(lambda: tr.transform(lon, lat), rounds)
    x1, y1 = tr.transform(lon, lat)
    assert np.array_equal(x1, x_out) and np.array_equal(y1, y_out)

    t_scalar = per_call(lambda: tr.transform(9.1, 50.2), 100_000)

    # threads=1 against threads=2 in the same run, alternating, each round
    # the same points (the same work per point): medians of wall and CPU time.
    walls = {1: [], 2: []}
    cpus = {1: [], 2: []}
    for _ in range(rounds):
        for threads in (1, 2):
            start, cpu = time.perf_counter(), time.process_time()
            tr.transform(lon, lat, threads=threads)
            walls[threads].append(time.perf_counter() - start)
            cpus[threads].append(time.process_time() - cpu)
    median = {t: sorted(v)[len(v) // 2] for t, v in walls.items()}
    median_cpu = {t: sorted(v)[len(v) // 2] for t, v in cpus.items()}

    try:
        import pyproj
    except ImportError:
        pyproj = None
    if pyproj is not None:
        pt = pyproj.Transformer.from_crs("EPSG:4314", "EPSG:31467", always_xy=True)
        t_pp = best(lambda: pt.transform(lon, lat), rounds)
        px, py = pt.transform(lon, lat)
        deviation = max(np.abs(px - x1).max(), np.abs(py - y1).max())
        t_pp_scalar = per_call(lambda: pt.transform(9.1, 50.2), 20_000)

    ns = 1e9 / n
    print("ortula %s, %s, %d points, %d cores\n" % (ortula.version(), ortula.library_path, n, ortula.CPUS))
    print("| call | ms | ns/point | × C batch |")
    print("|---|---:|---:|---:|")
    print("| C `ortula_trans_array` (one call) | %.1f | %.1f | 1.00 |" % (t_c * 1e3, t_c * ns))
    print("| `Transformer.transform`, threads=1 | %.1f | %.1f | %.2f |" % (t_py1 * 1e3, t_py1 * ns, t_py1 / t_c))
    print("| `Transformer.transform`, default (%d threads) | %.1f | %.1f | %.2f |"
          % (ortula.CPUS, t_pyd * 1e3, t_pyd * ns, t_pyd / t_c))
    print("| scalar `Transformer.transform(9.1, 50.2)` | | %.0f | |" % (t_scalar * 1e9))
    print("\nthreads, %d points, medians of %d alternating rounds (load average %.1f)\n"
          % (n, rounds, os.getloadavg()[0]))
    print("| threads | wall ms | CPU ms | speed-up |")
    print("|---:|---:|---:|---:|")
    for threads in (1, 2):
        print("| %d | %.1f | %.1f | %.2f× |" % (threads, median[threads] * 1e3,
                                              median_cpu[threads] * 1e3, median[1] / median[threads]))
    if pyproj is not None:
        print("\npyproj %s (PROJ %s), same job and points; results agree to %.1e m\n"
              % (pyproj.__version__, pyproj.proj_version_str, deviation))
        print("| call | pyproj | ortula | ortula speed-up |")
        print("|---|---:|---:|---:|")
        print("| arrays, default threads (ms) | %.1f | %.1f | %.2f× |" % (t_pp * 1e3, t_pyd * 1e3, t_pp / t_pyd))
        print("| arrays, threads=1 (ms) | %.1f | %.1f | %.2f× |" % (t_pp * 1e3, t_py1 * 1e3, t_pp / t_py1))
        print("| scalar call (µs) | %.2f | %.2f | %.2f× |" % (t_pp_scalar * 1e6, t_scalar * 1e6, t_pp_scalar / t_scalar))


if __name__ == "__main__":
    main()
