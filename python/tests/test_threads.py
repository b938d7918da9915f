"""One Transformer shared by many threads, and batches split over threads,
give exactly the results of one thread. Expected values: the same call with
threads=1 in the main thread."""

import threading

import numpy as np

import ortula
from conftest import geographic_points, same_bits


def test_threads_split_equals_one_thread(rng):
    lon, lat = geographic_points(rng, 250_001)
    tr = ortula.Transformer(from_="geo", to="utm", ref_in="dhdn", ref_out="etrs89",
                            range_check=True, plausibility=False, grid_format="strip-prefixed")
    ex, ey, es = tr.transform(lon, lat, errcheck=False, return_status=True, threads=1)
    assert es.any()  # some points fail, in several chunks
    for threads in (None, 2, 3, 7):
        x, y, s = tr.transform(lon, lat, errcheck=False, return_status=True, threads=threads)
        assert same_bits(x, ex) and same_bits(y, ey) and np.array_equal(s, es)
    d1 = ortula.distance(lon, lat, lat / 5, lon * 5, errcheck=False, threads=1)
    assert same_bits(ortula.distance(lon, lat, lat / 5, lon * 5, errcheck=False, threads=4), d1)


def test_shared_transformer_from_many_threads(rng):
    # Eight threads share two Transformers (one with a user datum and the
    # range switch on) and call them with scalars and arrays, each with
    # threads of its own; every result must equal the single-threaded run.
    datum = (6377397.155, 6356078.9628, 6378137.0, 6356752.31414,
             570.0, 85.0, 462.0, 4.9, 1.5, -5.3, 1.0000035)
    shared = [
        ortula.Transformer(from_="gk3", to="utm", ref_in="dhdn", ref_out="wgs84",
                           range_check=False, plausibility=False, grid_format="strip-prefixed"),
        ortula.Transformer(from_="geo", to="geo", ref_in="user", ref_out="user",
                           user_datum=datum, range_check=True),
    ]
    lon, lat = geographic_points(rng, 20_000)
    gk = ortula.Transformer(from_="geo", to="gk3", range_check=False,
                            plausibility=False).transform(lon, lat, errcheck=False)
    inputs = [gk, (lon, lat)]
    expected = [tr.transform(*xy, errcheck=False, return_status=True, threads=1)
                for tr, xy in zip(shared, inputs)]
    failures = []
    start = threading.Barrier(8)

    def work(k):
        start.wait()
        for round_ in range(6):
            i = (k + round_) % 2
            tr, (x, y), (ex, ey, es) = shared[i], inputs[i], expected[i]
            rx, ry, rs = tr.transform(x, y, errcheck=False, return_status=True, threads=1 + k % 3)
            if not (same_bits(rx, ex) and same_bits(ry, ey) and np.array_equal(rs, es)):
                failures.append((k, round_, "array"))
            for j in range(k, 2000, 97):
                sx, sy, sn = tr.transform(float(x[j]), float(y[j]), errcheck=False, return_status=True)
                if not (same_bits([sx, sy], [ex[j], ey[j]]) and sn == es[j]):
                    failures.append((k, round_, j))

    threads = [threading.Thread(target=work, args=(k,)) for k in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert failures == []


def test_split_batches_in_a_forked_child(rng):
    # Regression: a child forked after the parent had split a batch inherited
    # a thread pool without threads and waited for it forever.
    import multiprocessing

    lon, lat = geographic_points(rng, 200_000)
    tr = ortula.Transformer(from_="geo", to="gk3")
    expected = tr.transform(lon, lat, errcheck=False, threads=2)
    with multiprocessing.get_context("fork").Pool(1) as pool:
        result = pool.apply_async(tr.transform, (lon, lat), dict(errcheck=False, threads=2))
        x, y = result.get(timeout=60)
    assert same_bits(x, expected[0]) and same_bits(y, expected[1])
