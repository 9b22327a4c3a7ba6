import type { FeatureEventHandler, RealtimeHandlers } from '../app/realtime';
import { officeKeys } from './keys';

/** A change to an office document, folder or grant makes the organisation's office data stale. */
export const onOfficeSync: FeatureEventHandler = (payload, ctx) => {
  const tag = typeof payload.tag === 'string' ? payload.tag : '';
  if (!tag.startsWith('office.')) return;
  void ctx.client.invalidateQueries({ queryKey: officeKeys.org(ctx.organisationId) });
};

export const officeRealtimeHandlers: RealtimeHandlers = { events: { sync: onOfficeSync } };
