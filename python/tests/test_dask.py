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
    east, north = ortula.Transformer(from_="geo", to="gk3", plausibility=False).transform(lon, lat)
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
    # the converter's standard form: plain eastings and a zone column
    assert single["utm_east"].max() < 1e6 and set(single["utm_zone"]) == {"32N", "33N", ""}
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


def test_parquet_option(points_csv, tmp_path, capsys):
    # --parquet is an option, not the scheduler's address. With a Parquet
    # engine the data set holds the rows of the CSV run; without one (Debian
    # 12 packages neither pyarrow nor fastparquet) the recipe says so and
    # exits with 2 before it starts a cluster.
    target = str(tmp_path / "parquet")
    if dask_recipe.parquet_engine() is None:
        assert dask_recipe.main(["dask_recipe.py", "--parquet", points_csv, target]) == 2
        error = capsys.readouterr().err
        assert "--parquet needs pyarrow or fastparquet" in error and "address" not in error
        tr = ortula.Transformer(from_="gk3", to="utm", ref_in="dhdn", ref_out="etrs89")
        with pytest.raises(RuntimeError, match="needs pyarrow or fastparquet"):
            dask_recipe.convert_csv(points_csv, target, tr, parquet=True)
        return
    small = str(tmp_path / "small.csv")
    pd.read_csv(points_csv, nrows=50_000).to_csv(small, index=False)
    with distributed.Client(distributed.LocalCluster(n_workers=1, threads_per_worker=1,
                                                     processes=False, dashboard_address=None)):
        dask_recipe.convert_csv(small, target, ortula.Transformer(
            from_="gk3", to="utm", ref_in="dhdn", ref_out="etrs89"), parquet=True)
    got = pd.read_parquet(target)
    tr = ortula.Transformer(from_="gk3", to="utm", ref_in="dhdn", ref_out="etrs89")
    expected = dask_recipe.convert_partition(pd.read_csv(small), tr, "east", "north",
                                             "utm_east", "utm_north")
    assert got.reset_index(drop=True).equals(expected)
