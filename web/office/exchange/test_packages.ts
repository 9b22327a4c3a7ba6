/**
 * Hand-made zip packages for tests of the bounded reader: parts that inflate to hundreds of
 * megabytes from a few hundred kilobytes, with the size they declare chosen freely (a lying size
 * as well as the true one). The inflated text is never held: it is deflated a piece at a time.
 */
import { createDeflateRaw } from 'node:zlib';

export interface PartSpec {
  name: string;
  /** Small content, written as is. */
  text?: string;
  /** Large content: this piece repeated `times` times, after `text`. */
  repeat?: { piece: string; times: number };
  /** The uncompressed size to declare; the true size when left out. */
  declared?: number;
}

async function deflate(spec: PartSpec): Promise<{ data: Uint8Array; size: number }> {
  const stream = createDeflateRaw({ level: 9 });
  const out: Buffer[] = [];
  stream.on('data', (b: Buffer) => out.push(b));
  const done = new Promise<void>((resolve, reject) => {
    stream.on('end', resolve);
    stream.on('error', reject);
  });
  let size = 0;
  const write = (b: Buffer) => new Promise<void>((resolve) => {
    size += b.length;
    if (stream.write(b)) resolve();
    else stream.once('drain', resolve);
  });
  if (spec.text) await write(Buffer.from(spec.text));
  if (spec.repeat) {
    const piece = Buffer.from(spec.repeat.piece);
    for (let i = 0; i < spec.repeat.times; i++) await write(piece);
  }
  stream.end();
  await done;
  return { data: new Uint8Array(Buffer.concat(out)), size };
}

/** A zip of the parts (deflated; crc left 0, which readers that do not check it accept). */
export async function handMadeZip(parts: PartSpec[]): Promise<Uint8Array> {
  const locals: Buffer[] = [];
  const central: Buffer[] = [];
  let offset = 0;
  for (const part of parts) {
    const { data, size } = await deflate(part);
    const name = Buffer.from(part.name);
    const declared = part.declared ?? size;
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(0, 6);
    local.writeUInt16LE(8, 8);
    local.writeUInt16LE(0, 10);
    local.writeUInt16LE(0x21, 12);
    local.writeUInt32LE(0, 14);
    local.writeUInt32LE(data.length, 18);
    local.writeUInt32LE(declared, 22);
    local.writeUInt16LE(name.length, 26);
    local.writeUInt16LE(0, 28);
    const cd = Buffer.alloc(46);
    cd.writeUInt32LE(0x02014b50, 0);
    cd.writeUInt16LE(20, 4);
    cd.writeUInt16LE(20, 6);
    cd.writeUInt16LE(0, 8);
    cd.writeUInt16LE(8, 10);
    cd.writeUInt16LE(0, 12);
    cd.writeUInt16LE(0x21, 14);
    cd.writeUInt32LE(0, 16);
    cd.writeUInt32LE(data.length, 20);
    cd.writeUInt32LE(declared, 24);
    cd.writeUInt16LE(name.length, 28);
    cd.writeUInt32LE(offset, 42);
    locals.push(local, name, Buffer.from(data));
    central.push(cd, name);
    offset += local.length + name.length + data.length;
  }
  const cdBytes = Buffer.concat(central);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(parts.length, 8);
  end.writeUInt16LE(parts.length, 10);
  end.writeUInt32LE(cdBytes.length, 12);
  end.writeUInt32LE(offset, 16);
  return new Uint8Array(Buffer.concat([...locals, cdBytes, end]));
}

/** Runs `work` and answers its time and the largest growth of the process's resident memory meanwhile. */
export async function measured<T>(work: () => Promise<T>): Promise<{ result: T | Error; ms: number; peakMb: number }> {
  const base = process.memoryUsage().rss;
  let peak = base;
  const timer = setInterval(() => {
    peak = Math.max(peak, process.memoryUsage().rss);
  }, 2);
  const started = performance.now();
  let result: T | Error;
  try {
    result = await work();
  } catch (error) {
    result = error as Error;
  }
  const ms = performance.now() - started;
  clearInterval(timer);
  peak = Math.max(peak, process.memoryUsage().rss);
  return { result, ms, peakMb: (peak - base) / 1024 / 1024 };
}
