import { createHash, createHmac, randomBytes, timingSafeEqual } from 'node:crypto';

const URL_TTL_SECONDS = 3600;

/** Presigned addresses of the object store: an HMAC over method, path and expiry with a key made at start. */
export class UrlSigner {
  private readonly key = randomBytes(32);

  constructor(private readonly baseUrl: () => string) {}

  sign(method: string, path: string, now = Date.now()): string {
    const expires = Math.floor(now / 1000) + URL_TTL_SECONDS;
    return `${this.baseUrl()}${path}?expires=${expires}&signature=${this.mac(method, path, expires)}`;
  }

  verify(method: string, path: string, query: URLSearchParams, now = Date.now()): boolean {
    const expires = Number(query.get('expires'));
    const signature = query.get('signature') ?? '';
    if (!Number.isInteger(expires) || expires * 1000 < now) return false;
    const expected = Buffer.from(this.mac(method, path, expires));
    const given = Buffer.from(signature);
    return expected.length === given.length && timingSafeEqual(expected, given);
  }

  private mac(method: string, path: string, expires: number): string {
    return createHmac('sha256', this.key).update(`${method}\n${path}\n${expires}`).digest('hex');
  }
}

export const sha256Hex = (bytes: Buffer) => createHash('sha256').update(bytes).digest('hex');
