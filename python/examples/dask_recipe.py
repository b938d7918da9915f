#!/usr/bin/python3
"""Converting a CSV file larger than one machine with Dask and ortula.

    /usr/bin/python3 python/examples/dask_recipe.py [--parquet] points.csv out/ [SCHEDULER]

Reads `points.csv` (columns id, east, north: Gauss-Krueger strip 3 on DHDN),
converts east/north to UTM on ETRS 89 in the converter's standard form
(plain eastings utm_east, northings utm_north, the zone in utm_zone: "32N")
and writes out/part-*.csv. Without a scheduler address it starts a
LocalCluster of 2 worker processes on this machine; with one
("tcp://scheduler-host:8786") the same code runs on that cluster, whose
workers need ortula installed and the input path readable.

--parquet writes out/ as a Parquet data set instead. It needs a Parquet
engine, pyarrow or fastparquet, which Debian 12 does not package; without
one the recipe says so and exits with status 2 before it starts any work.
"""

import argparse
import sys

import ortula


def convert_partition(frame, transformer, x_column, y_column, x_out, y_out, zone_out="utm_zone"):
    """One partition: two columns in, three new columns out (the plain
    easting, the northing and the zone). threads=1, since Dask already runs
    one task per worker thread."""
    x, y, zone = transformer.transform(frame[x_column], frame[y_column], errcheck=False,
                                       return_zone=True, threads=1)
    return frame.assign(**{x_out: x, y_out: y, zone_out: zone})


def parquet_engine():
    """The name of an installed Parquet engine, or None."""
    for engine in ("pyarrow", "fastparquet"):
        try:
            __import__(engine)
        except ImportError:
            continue
        return engine
    return None


def convert_csv(source, target, transformer, x_column="east", y_column="north",
                x_out="utm_east", y_out="utm_north", zone_out="utm_zone", parquet=False,
                blocksize="16MB"):
    """The recipe: read_csv -> map_partitions -> to_csv (or to_parquet).
    Runs on the current Dask client. Returns the list of files written (the
    directory for Parquet)."""
    import dask.dataframe as dd

    frame = dd.read_csv(source, blocksize=blocksize)
    meta = {**frame.dtypes.to_dict(), x_out: "f8", y_out: "f8", zone_out: "object"}
    converted = frame.map_partitions(convert_partition, transformer, x_column, y_column,
                                     x_out, y_out, zone_out, meta=meta)
    if parquet:
        engine = parquet_engine()
        if engine is None:
            raise RuntimeError("Parquet output needs pyarrow or fastparquet, and neither is "
                               "installed (Debian 12 packages neither); write CSV instead")
        converted.to_parquet(target, engine=engine, write_index=False)
        return [target]
    return converted.to_csv(target + "/part-*.csv", index=False)


def main(argv):
    parser = argparse.ArgumentParser(prog="dask_recipe.py", description=__doc__.split("\n")[0])
    parser.add_argument("source", help="input CSV file(s), a glob pattern is fine")
    parser.add_argument("target", help="output directory")
    parser.add_argument("scheduler", nargs="?", help="address of a Dask scheduler")
    parser.add_argument("--parquet", action="store_true", help="write Parquet instead of CSV")
    args = parser.parse_args(argv[1:])
    if args.parquet and parquet_engine() is None:
        print("dask_recipe.py: --parquet needs pyarrow or fastparquet, and neither is installed "
              "(Debian 12 packages neither); leave out --parquet to write CSV", file=sys.stderr)
        return 2
    from dask.distributed import Client, LocalCluster

    transformer = ortula.Transformer(from_="gk3", to="utm", ref_in="dhdn", ref_out="etrs89")
    if args.scheduler:
        client = Client(args.scheduler)  # a real cluster: point the client at its scheduler
    else:
        client = Client(LocalCluster(n_workers=2, threads_per_worker=1, processes=True))
    with client:
        files = convert_csv(args.source, args.target, transformer, parquet=args.parquet)
    print("wrote %d files" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
