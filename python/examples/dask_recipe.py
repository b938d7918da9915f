#!/usr/bin/python3
"""Converting a CSV file larger than one machine with Dask and ortula.

    /usr/bin/python3 python/examples/dask_recipe.py points.csv out/ [SCHEDULER]

Reads `points.csv` (columns id, east, north: Gauss-Krueger strip 3 on DHDN),
converts east/north to UTM on ETRS 89 and writes out/part-*.csv (or Parquet,
when a Parquet engine is installed and --parquet is given). Without a
scheduler address it starts a LocalCluster of 2 worker processes on this
machine; with one ("tcp://scheduler-host:8786") the same code runs on that
cluster, whose workers need ortula installed and the input path readable.
"""

import sys

import ortula


def convert_partition(frame, transformer, x_column, y_column, x_out, y_out):
    """One partition: two columns in, two new columns out. threads=1, since
    Dask already runs one task per worker thread."""
    x, y = transformer.transform(frame[x_column], frame[y_column], errcheck=False, threads=1)
    return frame.assign(**{x_out: x, y_out: y})


def convert_csv(source, target, transformer, x_column="east", y_column="north",
                x_out="utm_east", y_out="utm_north", parquet=False, blocksize="16MB"):
    """The recipe: read_csv -> map_partitions -> to_csv (or to_parquet).
    Runs on the current Dask client. Returns the list of files written."""
    import dask.dataframe as dd

    frame = dd.read_csv(source, blocksize=blocksize)
    meta = {**frame.dtypes.to_dict(), x_out: "f8", y_out: "f8"}  # columns of the result
    converted = frame.map_partitions(convert_partition, transformer, x_column, y_column,
                                     x_out, y_out, meta=meta)
    if parquet:
        converted.to_parquet(target, write_index=False)
        return [target]
    return converted.to_csv(target + "/part-*.csv", index=False)


def main(argv):
    from dask.distributed import Client, LocalCluster

    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, target = argv[1], argv[2]
    transformer = ortula.Transformer(from_="gk3", to="utm", ref_in="dhdn", ref_out="etrs89")
    if len(argv) > 3:
        client = Client(argv[3])  # a real cluster: point the client at its scheduler
    else:
        client = Client(LocalCluster(n_workers=2, threads_per_worker=1, processes=True))
    with client:
        files = convert_csv(source, target, transformer)
    print("wrote %d files" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
