import type { Area } from '../core/app.ts';
import { registerAccountRoutes } from './account.ts';
import { registerAuthRoutes } from './auth.ts';
import { registerCollections } from './records.ts';
import { seedAccounts } from './seed.ts';

/** Accounts and sign-in: registration, passwords, two-factor, sessions, the member's own settings. */
export const authArea: Area = {
  name: 'auth',
  collections: registerCollections,
  seed: seedAccounts,
  register({ app, router }) {
    registerAuthRoutes(router, app);
    registerAccountRoutes(router, app);
  },
};
