import type { RunningServer } from '../../src/server.ts';
import type { PostStatus, SocialPostRecord } from '../../src/social/records.ts';
import { ACME, PEOPLE } from '../harness.ts';

export const T = ACME.slice(0, 4);
export const X = `sac-x-${T}`;
export const LINKEDIN = `sac-linkedin-${T}`;
export const FACEBOOK = `sac-facebook-${T}`;

/** A post of ACME placed straight in the store, in any status, owned by the owner. */
export function placePost(server: RunningServer, id: string, status: PostStatus, extra: Partial<SocialPostRecord> = {}): SocialPostRecord {
  const { store } = server.app;
  const owner = store.users.byEmail(PEOPLE.owner.email)!;
  const at = '2026-01-01T00:00:00.000Z';
  return store.socialPosts.insert({
    id, organisationId: ACME, title: `Post ${id}`, notes: null, status, ownerId: owner.id, reviewerId: null, campaignId: null,
    scheduledAt: status === 'scheduled' ? '2099-01-01T09:00:00.000Z' : null, timezone: null, publishedAt: null, createdAt: at, updatedAt: at, currentVersion: 1, lastError: null,
    versions: [{ version: 1, caption: 'Hello world', hashtags: ['launch'], linkUrl: null, mediaAssetIds: [], platformVariants: {}, createdAt: at }],
    targets: [X, LINKEDIN].map((accountId) => ({ id: `${id}-${accountId}`, accountId, provider: accountId.split('-')[1]!, status: 'pending' as const, providerPostUrl: null, lastError: null })),
    approvals: status === 'pending_approval' ? [{ id: `${id}-approval`, status: 'pending', version: 1, createdAt: at, decidedAt: null, requestedById: owner.id, reviewerId: null, comments: [] }] : [],
    ...extra,
  });
}
