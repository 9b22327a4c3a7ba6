import type { Area } from '../core/app.ts';
import { badRequest } from '../core/http.ts';
import { registerCollections } from './records.ts';
import { registerCampaignRoutes } from './campaign_routes.ts';
import { registerGrowthRoutes } from './routes.ts';
import { registerReplyRoutes } from './replies.ts';
import { startGrowthSender } from './sender.ts';
import { seedDirectory, seedGrowth } from './seed.ts';

/** Growth engine: the prospect company directory, its contacts, notes and stage moves, and the growth team. */
export const growthArea: Area = {
  name: 'growth',
  collections: registerCollections,
  seed: (store) => seedGrowth(store),
  register({ app, router, onClose }) {
    registerGrowthRoutes(router, app);
    registerCampaignRoutes(router, app);
    registerReplyRoutes(router, app);
    onClose(startGrowthSender(app));
    if (!app.config.testControl) return;
    // Adds directory companies to an organisation (load measurements over a large directory).
    router.post('/__control/growth/directory', async (ctx) => {
      const body = await ctx.json();
      const count = body.count;
      if (typeof body.organisationId !== 'string' || !app.store.organisations.get(body.organisationId)) throw badRequest('organisationId is not an organisation');
      if (typeof count !== 'number' || !Number.isInteger(count) || count < 1 || count > 50_000) throw badRequest('count must be 1 to 50000');
      return { added: seedDirectory(app.store, body.organisationId, count, 2) };
    });
  },
};
