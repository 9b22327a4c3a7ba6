import type { MeContext } from '@zentrova-one/authorization';
import { apiRequest } from '../api_request';
import { path } from '../api_path';
import type { Organisation } from '../records';

export const getOrganisations = () => apiRequest<Organisation[]>('/organisations', { org: null });
export const getMyContext = (organisationId: string) =>
  apiRequest<MeContext>(path`/organisations/${organisationId}/me/context`);
