/**
 * The one reader of uploaded OOXML packages (.docx, .xlsx, .pptx). A zip entry may declare any
 * size it likes: a few hundred kilobytes can declare a thousand bytes and inflate to gigabytes.
 * So nothing here trusts a declared size: every part is inflated as a stream and its bytes are
 * counted while they come, against a cap per part and a cap for the whole package, and the
 * inflation stops at the first byte over either. What is refused fails with `PackageTooLarge`.
 */

/** A package beyond a budget; its message completes "… is too large to import: ". */
export class PackageTooLarge extends Error {}

/** A file that is no readable package, or a damaged one. */
export class NotAPackage extends Error {}

export interface PackageLimits {
  /** Inflated bytes of one part. */
  entryBytes: number;
  /** Inflated bytes of all the parts read. */
  totalBytes: number;
  /** Files in the package. */
  entries: number;
}

export const PACKAGE_LIMITS: PackageLimits = {
  entryBytes: 32 * 1024 * 1024,
  totalBytes: 160 * 1024 * 1024,
  entries: 10_000,
};

/** What is left to inflate: the whole package's budget, and the cap of one part. */
export interface InflateBudget {
  left: number;
  entryBytes?: number;
}

type ZipEntry = import('jszip').JSZipObject;

interface PartStream {
  on(event: 'data', fn: (chunk: Uint8Array) => void): PartStream;
  on(event: 'error', fn: (error: Error) => void): PartStream;
  on(event: 'end', fn: () => void): PartStream;
  pause(): PartStream;
  resume(): PartStream;
}

/** The part inflated piece by piece (JSZip's own stream, typed here since its types leave it out). */
function partStream(file: ZipEntry): PartStream {
  return (file as unknown as { internalStream(type: 'uint8array'): PartStream }).internalStream('uint8array');
}

const tooLarge = (what: string) => new PackageTooLarge(what);
const TOTAL_MESSAGE = 'its content unpacks to more than the import allows';
const megabytes = (bytes: number) => `${Math.round(bytes / 1024 / 1024)} MB`;

/** Inflates a part as a stream against the budget, handing on each piece; stops at the first byte over. */
function inflate(file: ZipEntry, budget: InflateBudget, onChunk: (chunk: Uint8Array) => void): Promise<void> {
  return new Promise((resolve, reject) => {
    let done = false;
    let size = 0;
    const stream = partStream(file);
    const fail = (error: Error) => {
      if (done) return;
      done = true;
      stream.pause();
      reject(error);
    };
    stream
      .on('data', (chunk: Uint8Array) => {
        if (done) return;
        size += chunk.byteLength;
        budget.left -= chunk.byteLength;
        if (budget.entryBytes !== undefined && size > budget.entryBytes) return fail(tooLarge(`${file.name} unpacks to more than ${megabytes(budget.entryBytes)}`));
        if (budget.left < 0) return fail(tooLarge(TOTAL_MESSAGE));
        try {
          onChunk(chunk);
        } catch (error) {
          fail(error instanceof Error ? error : new Error(String(error)));
        }
      })
      // The zip reader's own complaints (a size or checksum that does not match) mean a damaged package.
      .on('error', () => fail(new NotAPackage(`${file.name} is damaged`)))
      .on('end', () => {
        if (done) return;
        done = true;
        resolve();
      })
      .resume();
  });
}

/** Reads a part as text, inflated as a stream against the budget; `onText` gets each decoded piece. */
export function streamPart(file: ZipEntry, budget: InflateBudget, onText: (text: string) => boolean | void): Promise<void> {
  const decoder = new TextDecoder('utf-8');
  return inflate(file, budget, (chunk) => {
    onText(decoder.decode(chunk, { stream: true }));
  }).then(() => {
    onText(decoder.decode());
  });
}

/** Reads a part's bytes, inflated as a stream against the budget. */
export async function readBytes(file: ZipEntry, budget: InflateBudget): Promise<Uint8Array> {
  const chunks: Uint8Array[] = [];
  let size = 0;
  await inflate(file, budget, (chunk) => {
    chunks.push(chunk);
    size += chunk.byteLength;
  });
  const out = new Uint8Array(size);
  let at = 0;
  for (const c of chunks) {
    out.set(c, at);
    at += c.byteLength;
  }
  return out;
}

/** JSZip, loaded on first use. */
export async function jsZip(): Promise<typeof import('jszip')> {
  const mod = await import('jszip');
  return ((mod as unknown as { default?: typeof mod }).default ?? mod) as unknown as typeof import('jszip');
}

/** An opened package whose parts are read within the budgets. */
export interface OoxmlPackage {
  /** The files of the package (folders left out). */
  readonly names: string[];
  has(name: string): boolean;
  /** A part as text, or null when there is none. */
  text(name: string): Promise<string | null>;
  /** A part's bytes, or null when there is none. */
  bytes(name: string): Promise<Uint8Array | null>;
  /**
   * The whole package again, every part stored uncompressed at its true size, for readers that
   * open packages themselves; `replace` gives new text for named parts.
   */
  repack(replace?: Record<string, string>): Promise<Uint8Array>;
}

/**
 * Opens a package. Its directory is read; nothing is inflated until a part is asked for, and then
 * only within the caps. Fails with `NotAPackage` for what is no zip, `PackageTooLarge` beyond a cap.
 */
export async function openPackage(source: Blob | ArrayBuffer | Uint8Array, limits: PackageLimits = PACKAGE_LIMITS): Promise<OoxmlPackage> {
  const JSZip = await jsZip();
  let zip: import('jszip');
  try {
    zip = await JSZip.loadAsync(source instanceof Blob ? await source.arrayBuffer() : source);
  } catch {
    throw new NotAPackage('not a readable package');
  }
  const names = Object.values(zip.files).filter((e) => !e.dir).map((e) => e.name);
  if (names.length > limits.entries) throw tooLarge(`it holds more than ${limits.entries.toLocaleString('en-US')} files`);
  const budget: InflateBudget = { left: limits.totalBytes, entryBytes: limits.entryBytes };
  const entry = (name: string) => {
    const e = zip.files[name];
    return e && !e.dir ? e : null;
  };
  return {
    names,
    has: (name) => entry(name) !== null,
    async text(name) {
      const e = entry(name);
      if (!e) return null;
      const pieces: string[] = [];
      await streamPart(e, budget, (piece) => {
        pieces.push(piece);
      });
      return pieces.join('');
    },
    async bytes(name) {
      const e = entry(name);
      return e ? readBytes(e, budget) : null;
    },
    async repack(replace = {}) {
      const out = new JSZip();
      for (const name of names) out.file(name, Object.hasOwn(replace, name) ? replace[name]! : await readBytes(entry(name)!, budget));
      return out.generateAsync({ type: 'uint8array', compression: 'STORE' });
    },
  };
}
