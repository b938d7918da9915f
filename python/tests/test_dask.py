"""The Dask recipe of python/examples/dask_recipe.py on a LocalCluster of 2
worker processes gives, for a generated file of 2,000,000 points, exactly
the file that one process writes with pandas alone (byte for byte)."""

import glob
import os
import sys

import numpy as np
import pytest

import ortula

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples"))
dask_recipe = pytest.importorskip("dask_recipe")
pd = pytest.importorskip("pandas")
pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("dask.distributed")

ROWS = 2_000_000


@pytest.fixture(scope="module")
def points_csv(tmp_path_factory):
    # Gauss-Krueger strip 2 to 4 points on DHDN, millimetres, with a few
    # that the range switch refuses (eastings without a strip), to carry NaN
    # through the run.
    rng = np.random.default_rng(7)
    lon = rng.uniform(7.5, 13.5, ROWS)
    lat = rng.uniform(47.5, 54.5, ROWS)
    east, north = ortula.Transformer(from_="geo", to="gk3").transform(lon, lat)
    east = np.round(east, 3)
    east[::100_003] = 1234.5
    frame = pd.DataFrame({"id": np.arange(ROWS), "east": east, "north": np.round(north, 3)})
    path = str(tmp_path_factory.mktemp("dask") / "points.csv")
    frame.to_csv(path, index=False)
    return path


def test_recipe_on_two_worker_processes_equals_one_process(points_csv, tmp_path):
    tr = ortula.Transformer(from_="gk3", to="utm", ref_in="dhdn", ref_out="etrs89",
                            range_check=True)
    single = dask_recipe.convert_partition(pd.read_csv(points_csv), tr, "east", "north",
                                           "utm_east", "utm_north")
    assert len(single) == ROWS and single["utm_east"].isna().sum() == 20
    expected = single.to_csv(index=False)

    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None)
    with distributed.Client(cluster) as client, cluster:
        assert len(client.scheduler_info()["workers"]) == 2
        files = dask_recipe.convert_csv(points_csv, str(tmp_path / "out"), tr)
    files = sorted(files, key=lambda f: int(os.path.basename(f)[5:-4]))
    assert len(files) > 2 and files == sorted(glob.glob(str(tmp_path / "out" / "part-*.csv")),
                                              key=lambda f: int(os.path.basename(f)[5:-4]))
    header, *rest = expected.split("\n", 1)
    body = []
    for f in files:
        with open(f) as part:
            assert part.readline() == header + "\n"
            body.append(part.read())
    assert "".join(body) == rest[0]
