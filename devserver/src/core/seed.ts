import { readFile } from 'node:fs/promises';

/**
 * The seed file: sections by name. "organisations" and "members" must be there; each area reads
 * the sections it knows (`seed.channels`, `seed.meetings`, ...) and fills its own collections.
 */
export interface Seed {
  organisations: unknown[];
  members: unknown[];
  [section: string]: unknown;
}

/** What the areas share while seeding, in the order of the area list. */
export interface SeedContext {
  seed: Seed;
  /** When seeding started, as an ISO text. */
  now: string;
  /** The id of a seeded member, by e-mail; an unknown address is a mistake in the seed. */
  userId(email: string): string;
  /** Records a seeded member's id (the accounts area does this first). */
  rememberUser(email: string, id: string): void;
}

export async function readSeed(path: string): Promise<Seed> {
  const seed = JSON.parse(await readFile(path, 'utf8')) as Seed;
  if (!Array.isArray(seed.organisations) || !Array.isArray(seed.members)) throw new Error(`Seed ${path} needs "organisations" and "members"`);
  return seed;
}

/** A section of the seed as a list (absent: empty). */
export const sectionOf = <T>(seed: Seed, name: string): T[] => (Array.isArray(seed[name]) ? (seed[name] as T[]) : []);

export function seedContext(seed: Seed): SeedContext {
  const ids = new Map<string, string>();
  return {
    seed,
    now: new Date().toISOString(),
    userId(email) {
      const id = ids.get(email.toLowerCase());
      if (!id) throw new Error(`Seed refers to unknown member ${email}`);
      return id;
    },
    rememberUser: (email, id) => void ids.set(email.toLowerCase(), id),
  };
}
