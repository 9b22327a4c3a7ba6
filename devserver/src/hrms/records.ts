import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';
import { clockNowIso, setClock } from '../core/clock.ts';

/** One HR record of one family in one organisation; the fields are the family's own. */
export interface HrmsRecord {
  id: string;
  organisationId: string;
  family: string;
  /** The employee the record belongs to, when it belongs to one (own records). */
  employeeId?: string | null;
  createdAt: string;
  updatedAt: string;
  [field: string]: unknown;
}

/** What the HR test controls set: the clock and zone, and the answers of outside services. */
export interface HrmsTestState {
  /** A fixed "now" (ISO instant), else the real clock. */
  now: string | null;
  zone: string;
  /** What the next scan of an uploaded file answers. */
  scanOutcome: 'clean' | 'infected' | 'failed';
  /** Canned answers of outside HR providers, by provider. */
  providerAnswers: Record<string, unknown>;
  /** Mail the HR flows sent (welcome e-mails, invitations), newest last. */
  outbox: Array<{ to: string; subject: string; sentAt: string; text?: string }>;
  /** Jobs waiting for a step (migrations, syncs), oldest first. */
  jobs: Array<{ id: string; organisationId: string; kind: string; status: string; steps: number }>;
}

declare module '../core/store.ts' {
  interface Collections {
    hrmsRecords: Collection<HrmsRecord>;
  }
}

export function registerCollections(store: Store): void {
  store.add('hrmsRecords', new Collection<HrmsRecord>());
}

export const freshTestState = (): HrmsTestState => ({ now: null, zone: 'UTC', scanOutcome: 'clean', providerAnswers: {}, outbox: [], jobs: [] });

/** The one HR test state of a server; reset with the store. */
export const hrmsTestState: HrmsTestState = freshTestState();

export function resetTestState(): void {
  Object.assign(hrmsTestState, freshTestState());
  setClock(null);
}

export const nowIso = (): string => hrmsTestState.now ?? clockNowIso();

/** Today's calendar date in the set zone ("YYYY-MM-DD"). */
export function todayInZone(): string {
  const parts = new Intl.DateTimeFormat('en-CA', { timeZone: hrmsTestState.zone, year: 'numeric', month: '2-digit', day: '2-digit' }).format(new Date(nowIso()));
  return parts;
}

/** Fields never answered: credentials kept for outside providers. */
const SECRET_FIELDS = new Set(['apiKey', 'clientSecret', 'password', 'secret', 'accessToken', 'refreshToken']);

/** A record as the client sees it: no organisation, no family word, no secrets. */
export function publicRecord(record: HrmsRecord): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(record)) {
    if (key === 'organisationId' || key === 'family' || SECRET_FIELDS.has(key)) continue;
    out[key] = value;
  }
  return out;
}

export const isSecretField = (key: string): boolean => SECRET_FIELDS.has(key);
