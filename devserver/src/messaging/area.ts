import type { Area } from '../core/app.ts';
import { registerChannelRoutes } from './channels.ts';
import { registerLinkPreviewRoutes } from './link_previews.ts';
import { registerMessageRoutes } from './messaging.ts';
import { channelSockets } from './realtime.ts';
import { registerCollections } from './records.ts';
import { seedChannels } from './seed.ts';

/** Messaging: channels, messages, threads, pins, link previews, the channel rooms, typing and read receipts. */
export const messagingArea: Area = {
  name: 'messaging',
  collections: registerCollections,
  seed: seedChannels,
  register({ app, router, onSocket }) {
    registerChannelRoutes(router, app);
    registerMessageRoutes(router, app);
    registerLinkPreviewRoutes(router, app);
    onSocket(channelSockets(app));
  },
};
