import type { Area } from '../core/app.ts';
import { sectionOf } from '../core/seed.ts';
import { registerCollections, registerEmailProviderRoutes, seedEmailProvider, type SeedEmailProvider } from './email_provider.ts';

/** Each organisation's outbound e-mail server settings. */
export const emailProviderArea: Area = {
  name: 'email provider',
  collections: registerCollections,
  seed(store, { seed }) {
    for (const org of sectionOf<{ id: string; emailProvider?: SeedEmailProvider }>(seed, 'organisations')) {
      if (org.emailProvider) seedEmailProvider(store, org.id, org.emailProvider);
    }
  },
  register: ({ app, router }) => registerEmailProviderRoutes(router, app),
};
