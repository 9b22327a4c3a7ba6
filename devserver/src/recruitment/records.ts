/** Recruitment records: one collection, each record tagged with its family and organisation. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export type RecruitFamilyName = 'jobs' | 'candidates' | 'applications' | 'decisions' | 'offers' | 'sessions' | 'evaluations' | 'templates' | 'integrity' | 'aiRuns';

export interface RecruitRecord {
  id: string;
  organisationId: string;
  family: RecruitFamilyName;
  createdAt: string;
  [field: string]: unknown;
}

declare module '../core/store.ts' {
  interface Collections {
    recruitRecords: Collection<RecruitRecord>;
  }
}

export function registerCollections(store: Store): void {
  store.add('recruitRecords', new Collection<RecruitRecord>());
}

/** A record as the client sees it: without the organisation and the family word. */
export function publicOf(record: RecruitRecord): Record<string, unknown> {
  const { organisationId: _org, family: _family, ...rest } = record;
  return rest;
}
