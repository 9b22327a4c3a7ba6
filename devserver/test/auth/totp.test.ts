import { describe, expect, it } from 'vitest';
import { base32Decode, base32Encode, hotp, otpauthUrl, totp, verifyTotp, type TotpAlgorithm } from '../../src/auth/totp.ts';

describe('TOTP (RFC 6238 appendix B)', () => {
  const keys: Record<TotpAlgorithm, Buffer> = {
    sha1: Buffer.from('12345678901234567890'),
    sha256: Buffer.from('12345678901234567890123456789012'),
    sha512: Buffer.from('1234567890'.repeat(6) + '1234'),
  };
  it.each([
    [59, 'sha1', '94287082'], [59, 'sha256', '46119246'], [59, 'sha512', '90693936'],
    [1111111109, 'sha1', '07081804'], [1111111109, 'sha256', '68084774'], [1111111109, 'sha512', '25091201'],
    [1111111111, 'sha1', '14050471'], [1111111111, 'sha256', '67062674'], [1111111111, 'sha512', '99943326'],
    [1234567890, 'sha1', '89005924'], [1234567890, 'sha256', '91819424'], [1234567890, 'sha512', '93441116'],
    [2000000000, 'sha1', '69279037'], [2000000000, 'sha256', '90698825'], [2000000000, 'sha512', '38618901'],
    [20000000000, 'sha1', '65353130'], [20000000000, 'sha256', '77737706'], [20000000000, 'sha512', '47863826'],
  ] as const)('at %i s with %s gives %s', (time, algorithm, code) => {
    expect(totp(keys[algorithm], time, 8, algorithm)).toBe(code);
  });

  it.each([[0, '755224'], [1, '287082'], [9, '520489']])('HOTP of RFC 4226 counter %i gives %s', (counter, code) => {
    expect(hotp(keys.sha1, counter)).toBe(code);
  });
});

describe('Base32 (RFC 4648)', () => {
  it.each([['', ''], ['f', 'MY'], ['fo', 'MZXQ'], ['foo', 'MZXW6'], ['foob', 'MZXW6YQ'], ['fooba', 'MZXW6YTB'], ['foobar', 'MZXW6YTBOI']])(
    '%j encodes as %s and back',
    (plain, encoded) => {
      expect(base32Encode(Buffer.from(plain))).toBe(encoded);
      expect(base32Decode(encoded)!.toString()).toBe(plain);
    },
  );

  it('reads lower case, blanks and padding, and refuses other characters', () => {
    expect(base32Decode('mzxw 6ytb oi======')!.toString()).toBe('foobar');
    expect(base32Decode('MZXW1')).toBeNull();
  });
});

describe('verifyTotp', () => {
  const secret = base32Encode(Buffer.from('12345678901234567890'));
  const at = 1111111111;
  const code = (t: number) => totp(Buffer.from('12345678901234567890'), t);

  it.each([
    ['the current step', code(at), true],
    ['the step before (clock drift)', code(at - 30), true],
    ['the step after', code(at + 30), true],
    ['two steps old', code(at - 60), false],
    ['letters', 'abcdef', false],
    ['five digits', '12345', false],
  ])('%s', (_name, given, ok) => {
    expect(verifyTotp(secret, given, at) !== null).toBe(ok);
  });

  it('refuses a code of a step already used', () => {
    const step = verifyTotp(secret, code(at), at)!;
    expect(verifyTotp(secret, code(at), at, step)).toBeNull();
  });

  it('builds an otpauth URL authenticator apps read', () => {
    expect(otpauthUrl('Zentrova One', 'a@b.test', 'ABC')).toBe(
      'otpauth://totp/Zentrova%20One:a%40b.test?secret=ABC&issuer=Zentrova%20One&algorithm=SHA1&digits=6&period=30',
    );
  });
});
