// Office documents (pages to come).
export { officeFeature } from './feature';
