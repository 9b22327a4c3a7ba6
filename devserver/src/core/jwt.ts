import { createSecretKey, randomBytes } from 'node:crypto';
import { SignJWT, jwtVerify, errors } from 'jose';

export interface AccessClaims {
  sub: string;
  sid: string;
  exp: number;
  iat: number;
  jti: string;
  gen: number;
}

export type VerifyResult = { ok: true; claims: AccessClaims } | { ok: false; reason: 'invalid' | 'expired' };

/** Signs and checks access tokens with a key made when the server starts; it is never stored. */
export class TokenSigner {
  // A key object made once: raw bytes would be imported again on every sign and check.
  private readonly key = createSecretKey(randomBytes(32));

  constructor(private readonly issuer = 'zentrova-one-devserver') {}

  async sign(userId: string, sessionId: string, generation: number, ttlSeconds: number, now = Date.now()): Promise<string> {
    const iat = Math.floor(now / 1000);
    return new SignJWT({ sid: sessionId, gen: generation })
      .setProtectedHeader({ alg: 'HS256', typ: 'JWT' })
      .setSubject(userId)
      .setIssuer(this.issuer)
      .setIssuedAt(iat)
      .setExpirationTime(iat + ttlSeconds)
      .setJti(randomBytes(12).toString('hex'))
      .sign(this.key);
  }

  async verify(token: string): Promise<VerifyResult> {
    try {
      const { payload } = await jwtVerify(token, this.key, { issuer: this.issuer, algorithms: ['HS256'] });
      if (typeof payload.sub !== 'string' || typeof payload.sid !== 'string' || typeof payload.exp !== 'number') {
        return { ok: false, reason: 'invalid' };
      }
      return {
        ok: true,
        claims: {
          sub: payload.sub,
          sid: payload.sid,
          exp: payload.exp,
          iat: payload.iat ?? 0,
          jti: payload.jti ?? '',
          gen: typeof payload.gen === 'number' ? payload.gen : 0,
        },
      };
    } catch (error) {
      return { ok: false, reason: error instanceof errors.JWTExpired ? 'expired' : 'invalid' };
    }
  }
}
