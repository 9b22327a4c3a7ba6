import type { Area } from '../core/app.ts';
import { badRequest } from '../core/http.ts';
import { registerCollections, settingsOf } from './records.ts';
import { registerSocialRoutes } from './routes.ts';
import { registerConnectRoutes } from './connect.ts';
import { registerCampaignRoutes } from './campaigns.ts';
import { registerInboxRoutes } from './inbox.ts';
import { seedSocial } from './seed.ts';

/** Social media engine: connected accounts, posts with versions, targets and approvals, campaigns, ideas, the inbox and the media library. */
export const socialArea: Area = {
  name: 'social',
  collections: registerCollections,
  seed: (store) => seedSocial(store),
  register({ app, router }) {
    registerSocialRoutes(router, app);
    registerConnectRoutes(router, app);
    registerCampaignRoutes(router, app);
    registerInboxRoutes(router, app);
    if (!app.config.testControl) return;
    // Whether posts need an approved version before they go out, which fake networks fail with what error, and
    // expiring an account's provider token.
    router.post('/__control/social', async (ctx) => {
      const body = (await ctx.json()) as Record<string, unknown>;
      const organisationId = body.organisationId;
      if (typeof organisationId !== 'string' || !app.store.organisations.get(organisationId)) throw badRequest('organisationId is not an organisation');
      const settings = { ...settingsOf(app.store, organisationId) };
      if (body.approvalRequired !== undefined) {
        if (typeof body.approvalRequired !== 'boolean') throw badRequest('approvalRequired must be true or false');
        settings.approvalRequired = body.approvalRequired;
      }
      if (body.failingProviders !== undefined) {
        const failing = body.failingProviders;
        if (typeof failing !== 'object' || failing === null || Array.isArray(failing) || Object.values(failing).some((v) => typeof v !== 'string')) {
          throw badRequest('failingProviders must map a provider to its error');
        }
        settings.failingProviders = failing as Record<string, string>;
      }
      if (body.expireAccount !== undefined) {
        // The provider revoked or timed out an account's token: it needs re-authenticating.
        const account = typeof body.expireAccount === 'string' ? app.store.socialAccounts.get(body.expireAccount) : undefined;
        if (!account || account.organisationId !== organisationId) throw badRequest('expireAccount is not an account of the organisation');
        app.store.socialAccounts.update(account.id, { status: 'token_expired', statusReason: 'The provider token expired' });
        app.hub.sync(organisationId, 'social.accounts', account.id);
      }
      if (app.store.socialSettings.get(organisationId)) app.store.socialSettings.update(organisationId, settings);
      else app.store.socialSettings.insert(settings);
      return settings;
    });
  },
};
