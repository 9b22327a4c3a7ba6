import type { Area } from '../core/app.ts';
import { sectionOf } from '../core/seed.ts';
import { ackOf, asId } from '../core/realtime.ts';
import { canReadProject, registerProjectRoutes } from './projects.ts';
import { registerCollections, type Project } from './records.ts';

interface SeedProject {
  id: string;
  organisationId: string;
  name?: string;
  members?: string[];
  description?: string;
  status?: Project['status'];
}

/** Projects and tasks, and the project rooms. */
export const projectsArea: Area = {
  name: 'projects',
  collections: registerCollections,
  seed(store, { seed, userId, now }) {
    for (const p of sectionOf<SeedProject>(seed, 'projects')) {
      const memberIds = (p.members ?? []).map(userId);
      store.projects.insert({
        id: p.id, organisationId: p.organisationId, name: p.name ?? '', memberIds, description: p.description ?? null,
        status: p.status ?? 'active', ownerId: memberIds[0] ?? null, createdAt: now,
      });
    }
  },
  register({ app, router, onSocket }) {
    registerProjectRoutes(router, app);
    onSocket(({ socket, data, join }) => {
      socket.on('join-project', (...args: unknown[]) => {
        const project = asId(args[0]) ? app.store.projects.get(args[0] as string) : undefined;
        join(project ? `project:${project.id}` : null, Boolean(project && canReadProject(app, project, data.userId)), ackOf(args));
      });
    });
  },
};
