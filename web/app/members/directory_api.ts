import { apiRequest, path } from '../api';
import type { Client, Member, Role, Workspace } from './directory_records';

/** REST reads of the organisation's directory. */
export const getWorkspaces = (org: string) => apiRequest<Workspace[]>(path`/organisations/${org}/workspaces`);
export const getMembers = (org: string) => apiRequest<Member[]>(path`/organisations/${org}/members`);
export const getRoles = (org: string) => apiRequest<Role[]>(path`/organisations/${org}/roles`);
export const getClients = (org: string) => apiRequest<Client[]>(path`/organisations/${org}/clients`);
