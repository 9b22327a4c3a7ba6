import { api } from '../app/api';
import { getActiveOrganisation, setActiveOrganisation } from '../app/auth';
import { useAppStore } from '../app/navigation';
import { createOrganisation, createWorkspaceIn } from './api';
import { personalOrganisationName, randomSlugSuffix, slugifyOrganisationName } from './lib/organisation_slug';
import type { Workspace } from './types';

export interface WorkspaceCreation {
  workspace: Workspace;
  /** The organisation the workspace was made in. */
  organisationId: string;
  /** True when an organisation had to be made first (it is now the active one). */
  organisationCreated: boolean;
}

/**
 * Creates a workspace in the given organisation, else the active one. Someone
 * with neither gets an organisation of their own first, named after them, which
 * becomes the active organisation.
 */
export async function createWorkspace(organisationId: string | null, name: string): Promise<WorkspaceCreation> {
  const target = organisationId ?? getActiveOrganisation();
  if (target) return { workspace: await createWorkspaceIn(target, name), organisationId: target, organisationCreated: false };
  const me = await api.getMe().catch(() => null);
  const organisationName = personalOrganisationName(me);
  const slug = `${slugifyOrganisationName(organisationName)}-${randomSlugSuffix()}`;
  const { organisation } = await createOrganisation(organisationName, slug);
  setActiveOrganisation(organisation.id);
  useAppStore.getState().setOrganisation(organisation.id);
  return { workspace: await createWorkspaceIn(organisation.id, name), organisationId: organisation.id, organisationCreated: true };
}
