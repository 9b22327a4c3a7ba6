import type { Area } from '../core/app.ts';
import { registerEmailControlRoutes } from './control.ts';
import { registerDomainRoutes } from './domain_routes.ts';
import { Deliverer } from './delivery.ts';
import { registerCollections } from './records.ts';
import { registerEmailRoutes } from './routes.ts';
import { seedEmail } from './seed.ts';

/**
 * E-mail: the organisation's mailboxes and who may use them, their mail, drafts and sending, and the mail domains with their DNS.
 * Mail goes out through the SMTP relay named by ZO_EMAIL_RELAY ("host:port").
 */
export const emailArea: Area = {
  name: 'email',
  collections: registerCollections,
  seed: (store, context) => seedEmail(store, context),
  register({ app, router, onReset, onClose }) {
    const deliverer = new Deliverer(app, process.env.ZO_EMAIL_RELAY);
    deliverer.start();
    onReset(() => deliverer.reset());
    onClose(() => deliverer.stop());
    registerEmailRoutes(router, app, deliverer);
    registerDomainRoutes(router, app);
    if (app.config.testControl) registerEmailControlRoutes(router, app, deliverer);
  },
};
