/** Prints the current authenticator code of a Base32 secret: `npm run totp -w devserver -- <secret>`. */
import { base32Decode, totp, TOTP_PERIOD } from './totp.ts';

const key = base32Decode(process.argv[2] ?? '');
if (!key || key.length === 0) {
  console.error('usage: npm run totp -w devserver -- <Base32 secret>');
  process.exit(2);
}
const now = Date.now() / 1000;
console.log(`${totp(key, now)}  (valid for ${Math.ceil(TOTP_PERIOD - (now % TOTP_PERIOD))} s more)`);
