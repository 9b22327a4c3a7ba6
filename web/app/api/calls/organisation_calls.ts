import type { MeContext } from '@zentrova-one/authorization';
import { apiRequest } from '../api_request';
import { path } from '../api_path';
import type { Organisation } from '../records';

export const getOrganisations = () => apiRequest<Organisation[]>('/organisations', { org: null });
export const getMyContext = (organisationId: string) =>
  apiRequest<MeContext>(path`/organisations/${organisationId}/me/context`);

export interface CompanyProfile {
  companyName: string;
  cin: string;
  gstin: string;
  address: string;
  timezone: string;
}

export const createOrganisation = (name: string, slug: string) =>
  apiRequest<{ organisation: Organisation }>('/organisations', { method: 'POST', body: { name, slug }, org: null });
/** A change to the company profile: only the fields given change; null clears one. */
export type OrganisationProfileChanges = { [K in keyof CompanyProfile]?: CompanyProfile[K] | null } & { logoFileId?: string | null };

export const updateOrganisationProfile = (id: string, profile: OrganisationProfileChanges) =>
  apiRequest<Organisation>(path`/organisations/${id}/profile`, { method: 'PATCH', body: profile });
export const acceptInvitation = (token: string) =>
  apiRequest<{ organisationId: string }>('/organisations/invitations/accept', { method: 'POST', body: { token }, org: null });
