import type { FeatureEventHandler, RealtimeHandlers } from '../app/realtime';
import { fileKeys } from '../app/query';
import { driveKeys } from './keys';

/** A change to drive nodes or stored files makes the organisation's drive data stale. */
export const onDriveSync: FeatureEventHandler = (payload, ctx) => {
  const tag = typeof payload.tag === 'string' ? payload.tag : '';
  if (!tag.startsWith('drive.') && !tag.startsWith('file.')) return;
  void ctx.client.invalidateQueries({ queryKey: driveKeys.org(ctx.organisationId) });
  void ctx.client.invalidateQueries({ queryKey: fileKeys.usage(ctx.organisationId) });
};

export const driveRealtimeHandlers: RealtimeHandlers = { events: { sync: onDriveSync } };
