// Type declarations of the npm package ortula (the library and the
// converter's text engine on WebAssembly).

/** A coordinate system: a name ('geo', 'gk3', 'utm', 'gk6', 'bmn'), a number 1 to 5, or 'EPSG:nnnn'. */
export type SystemName = string | number;
/** A datum: a name ('dhdn', 'etrs89', 'wgs84', 'mgi', 'none', 'user', ...) or a number (0 to 11, 99, 100). */
export type DatumName = string | number;
/** A strip or zone number, or 'M28', 'M31', 'M34' for BMN; 0 or absent: the nearest. */
export type StripName = string | number;
/** The library's plausibility tests: all (true), none (false), or some by name. */
export type Plausibility = boolean | Array<'coordinates' | 'strips' | 'area'> | 'coordinates' | 'strips' | 'area';
/** Coordinates in: any typed array or an array of numbers. */
export type Coordinates = ArrayLike<number> | Float64Array | Float32Array | Int32Array;

export interface TransformerOptions {
  from: SystemName;
  to: SystemName;
  refIn?: DatumName;
  refOut?: DatumName;
  strip?: StripName;
  dmsIn?: boolean;
  dmsOut?: boolean;
  /** The library's range tests (errors 501 to 514); on by default. */
  rangeCheck?: boolean;
  /** The library's plausibility tests (errors 601 to 609); on by default. */
  plausibility?: Plausibility;
  /** The 11 values of datum 100: a1, b1, a2, b2 (m), dx, dy, dz (m), rx, ry, rz (arc seconds, coordinate frame), scale factor. */
  userDatum?: ArrayLike<number>;
  /** false: EPSG codes take and give their axes in EPSG's order (latitude or northing first where EPSG says so). Default true. */
  alwaysXy?: boolean;
  /** 'standard' (plain eastings, UTM's default) or 'strip-prefixed' (the strip in the millions, Gauss-Krüger's default). */
  gridFormat?: 'standard' | 'strip-prefixed';
}

export interface CallOptions {
  /** true (default): the first failing point throws OrtulaError; false: NaN and the status. */
  errcheck?: boolean;
  /** Give each point's zone ('32N', '32S'; the strip for Gauss-Krüger). */
  returnZone?: boolean;
}

export interface ArrayResult {
  x: Float64Array;
  y: Float64Array;
  /** 0: converted; else the library's error number, or 800 for a result that is not finite. */
  status: Uint16Array;
  zone?: string[];
}

declare class Transformer {
  constructor(options: TransformerOptions);
  readonly systemIn: number;
  readonly refIn: number;
  readonly systemOut: number;
  readonly refOut: number;
  readonly strip: number;
  readonly dmsIn: boolean;
  readonly dmsOut: boolean;
  readonly rangeCheck: boolean;
  readonly plausibility: boolean;
  readonly userDatum: readonly number[] | null;
  readonly alwaysXy: boolean;
  readonly gridFormat: 'standard' | 'strip-prefixed' | null;
  transform(x: number, y: number, options?: CallOptions): [number, number] | [number, number, string];
  transformArrays(x: Coordinates, y: Coordinates, options?: CallOptions): ArrayResult;
}

/** A point the library refused (or status 800). */
declare class OrtulaError extends Error {
  /** The library's error number (three digits), or 800. */
  readonly number: number;
  /** The position of the point in the arrays; 0 for a single point; null for settings. */
  readonly index: number | null;
  /** The library's catalogue text (German, "605>ORTULA.plausibel:..."). */
  readonly text: string;
  /** One English sentence on the error number. */
  readonly description: string;
  /** The library's sentence on why this point failed, naming its values. */
  readonly explanation: string;
}

export interface MeritransOptions {
  system: SystemName;
  strip?: StripName;
  ref?: DatumName;
  /** Off by default, as in the Python package. */
  rangeCheck?: boolean;
  plausibility?: Plausibility;
  userDatum?: ArrayLike<number>;
  errcheck?: boolean;
}

export interface DistanceOptions {
  ref?: DatumName;
  dms?: boolean;
  rangeCheck?: boolean;
  plausibility?: Plausibility;
  userDatum?: ArrayLike<number>;
  errcheck?: boolean;
}

/** The converter's options, as `ortula trans` (or meritrans, distanz) takes them, in camelCase. */
export interface TextOptions {
  command?: 'trans' | 'meritrans' | 'distanz';
  from?: string | number;
  to?: string | number;
  system?: string | number;
  refIn?: DatumName;
  refOut?: DatumName;
  ref?: DatumName;
  strip?: StripName;
  dmsIn?: boolean;
  dmsOut?: boolean;
  idColumn?: boolean;
  /** 'Rechtswert,Hochwert' or '2,3' (1-based), or an array of them. */
  columns?: string | Array<string | number>;
  header?: boolean;
  skipLines?: number;
  decimalComma?: boolean;
  axisIn?: 'en' | 'ne';
  axisOut?: 'en' | 'ne';
  keepInput?: boolean;
  delimiter?: string;
  precision?: number;
  onError?: 'skip' | 'mark' | 'stop';
  rangeCheck?: boolean;
  noRangeCheck?: boolean;
  noSanityChecks?: boolean;
  userDatum?: string | ArrayLike<number>;
  rotationConvention?: 'coordinate-frame' | 'position-vector';
  gridFormat?: 'strip-prefixed' | 'standard';
  lang?: 'en' | 'de';
  /** The input's name in messages (default '<stdin>'). */
  name?: string;
}

export interface TextResult<Output> {
  /** What the converter writes to standard output, byte for byte. */
  output: Output;
  /** The lines the converter writes to standard error ("ortula: ..."). */
  messages: string[];
  converted: number;
  refused: number;
  malformed: number;
  /** onError: 'stop' ended the run. */
  stopped: boolean;
  /**
   * The input could not be read (a --columns name missing), or a UTF-16 text
   * breaks off (the lines before the damage are converted); messages say why.
   * The converter exits with status 2 for both.
   */
  unusable: boolean;
}

declare class TextConverter {
  /** Output and messages of the lines the chunks so far complete. */
  push(chunk: Uint8Array | string): TextResult<Uint8Array>;
  /** The rest, with the counts of the whole input. */
  end(): TextResult<Uint8Array>;
}

export interface SystemRecord {
  number: number;
  name: string;
  title: string;
  defaultRef: number;
  firstStrip: number;
  lastStrip: number;
  scaleFactor: number;
}

export interface DatumRecord {
  number: number;
  name: string;
  aliases: readonly string[];
  title: string;
  ellipsoid: string;
  a: number;
  b: number;
  translation: readonly [number, number, number];
  rotation: readonly [number, number, number];
  scalePpm: number;
  epsg: number;
  area: { west: number; east: number; south: number; north: number };
}

export interface EpsgRecord {
  code: number;
  name: string;
  system: number;
  ref: number;
  strip: number;
  south: boolean;
  axisOrder: 'east_north' | 'north_east';
  plainEasting: boolean;
}

export interface Ortula {
  Transformer: typeof Transformer;
  OrtulaError: typeof OrtulaError;
  TextConverter: typeof TextConverter;
  NOT_FINITE: 800;
  /** "4.21" */
  version: string;
  rightsNotice: string;
  errorText(number: number): string;
  errorDescription(number: number): string;
  errorNumbers: readonly number[];
  systems: readonly SystemRecord[];
  datums: readonly DatumRecord[];
  epsg: ReadonlyMap<number, EpsgRecord>;
  epsgCodes: readonly number[];
  parseSystem(value: SystemName): { system: number; epsg: EpsgRecord | null };
  parseDatum(value: DatumName): number;
  parseStrip(value: StripName): number;
  meritrans(x: number, y: number, options: MeritransOptions): [number, number];
  meritransArrays(x: Coordinates, y: Coordinates, options: MeritransOptions): ArrayResult;
  distance(lon1: number, lat1: number, lon2: number, lat2: number, options?: DistanceOptions): number;
  distanceArrays(lon1: Coordinates, lat1: Coordinates, lon2: Coordinates, lat2: Coordinates, options?: DistanceOptions): { distance: Float64Array; status: Uint16Array };
  convertText(input: string, options: TextOptions): TextResult<string>;
  convertText(input: Uint8Array, options: TextOptions): TextResult<Uint8Array>;
  convertTextStream(options: TextOptions): TextConverter;
}

export interface LoadOptions {
  /** The module's bytes, a compiled module, or a URL to fetch it from; default: ortula.wasm beside index.js (embedded under file:// in a browser). */
  wasm?: ArrayBuffer | Uint8Array | WebAssembly.Module | string | URL;
}

/** Instantiates the WebAssembly module once; later calls return the same object. */
export declare function load(options?: LoadOptions): Promise<Ortula>;

export declare const NOT_FINITE: 800;

// The classes live on the object load() gives (ortula.Transformer, ...);
// their types are exported for annotations.
export type { Transformer, OrtulaError, TextConverter };
